#include "editor/framework/EditorEndFiles.h"

#include "common/data/DataFile.h"
#include "common/data/DataFilePaths.h"
#include "common/data/ProjectData.h"
#include "common/services/Log.h"
#include "common/services/MessageBoxes.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/core/TerminationDeadline.h"

#include <unistd.h>

#include <mutex>

namespace
{

// The two files in the order they are written.
constexpr int kFileCount = 2;
const char* const kFilePaths[kFileCount] = {DataFilePaths[kPathEditConfig], DataFilePaths[kPathGValInfo]};

// Who writes a file in this run.
enum class Writer
{
    None,
    InOrder, // the main thread's writes: the end at once leaves it alone
    AtOnce,  // the end at once: the writes in order leave it alone
};

// What the end at once needs, kept under one lock: the copies as the main
// thread last published them, the claims, and the temporary file of a write
// in order under way, which the end at once removes when it gives it up.
struct EndFiles
{
    std::mutex m_Mutex;
    bool m_bPending = false; // published and not dealt with: the end at once writes the files unclaimed
    std::vector<unsigned char> m_Images[kFileCount];
    Writer m_Writers[kFileCount] = {Writer::None, Writer::None};
    bool m_bAtOnce = false;   // the end at once has begun: the writes in order replace nothing any more
    std::string m_strTemp;    // the temporary file (on disk) of the write in order under way
    bool m_bRenaming = false; // that write renames it now: it is the rename's
};

// Never destroyed: the end at once may run while the process's own end destroys the static objects.
EndFiles& Shared()
{
    static EndFiles& files = *new EndFiles;
    return files;
}

// What became of the two files in this run (the main thread's).
enum class FilesState
{
    Unsaved,    // not written yet: the end writes them
    Written,    // by the author's close or by the end
    NotWritten, // the author ended without them, or the end could not write them
};
FilesState g_State = FilesState::Unsaved;

// The bytes that follow a file's version word, as a save of the two writes them.
std::vector<unsigned char> Image(int file)
{
    DataWriter out;
    if (file == 0)
    {
        EditConfig.Save(out);
    }
    else
    {
        SaveRecordVector(GValInfo, out);
    }
    return out.Bytes();
}

// Writes a file (temporary file, checked writes, flush, rename) with its
// version word and image. False, with the reason, when it was not written.
bool WriteImage(const char* path, const std::vector<unsigned char>& image, std::string& reason)
{
    std::unique_ptr<DataFileWriter> out = OpenDataFileForWrite(path, &reason);
    if (!out)
    {
        return false;
    }
    out->WriteBytes(image.data(), image.size());
    return CloseDataFile(std::move(out), &reason);
}

// The writes in order on the main thread go through this while they live:
// their temporary file is known to the end at once, and once that has begun,
// nothing is renamed over a file.
class InOrderGate final : public platform::ReplaceGate
{
public:
    bool Made(const std::string& temp) override
    {
        EndFiles& files = Shared();
        std::lock_guard lock(files.m_Mutex);
        if (files.m_bAtOnce)
        {
            return false;
        }
        files.m_strTemp = temp;
        return true;
    }
    bool Replace(const std::function<bool()>& rename) override
    {
        EndFiles& files = Shared();
        {
            std::lock_guard lock(files.m_Mutex);
            if (files.m_bAtOnce)
            {
                files.m_strTemp.clear();
                return false;
            }
            files.m_bRenaming = true;
        }
        // Outside the lock: a rename held by the disk holds up no end at once.
        const bool renamed = rename();
        std::lock_guard lock(files.m_Mutex);
        files.m_bRenaming = false;
        files.m_strTemp.clear();
        return renamed;
    }
    void Dropped() override
    {
        EndFiles& files = Shared();
        std::lock_guard lock(files.m_Mutex);
        files.m_strTemp.clear();
    }
};

// The writes in order: claims both files, then writes each it could claim,
// while the end at once waits for them. Each one not written is named with
// its reason in the report log. Those not written.
std::vector<FileSaveError> SaveEditorFilesInOrder()
{
    platform::TerminationWrite writing;
    InOrderGate gate;
    bool claimed[kFileCount] = {};
    {
        EndFiles& files = Shared();
        std::lock_guard lock(files.m_Mutex);
        for (int i = 0; i < kFileCount; ++i)
        {
            claimed[i] = files.m_Writers[i] != Writer::AtOnce;
            if (claimed[i])
            {
                files.m_Writers[i] = Writer::InOrder;
            }
        }
    }
    // The editor's own files go into the project's data folder, made when it is missing.
    platform::CreateFolders("data");
    std::vector<FileSaveError> errors;
    for (int i = 0; i < kFileCount; ++i)
    {
        std::string reason = "the editor is ending at once";
        if (!claimed[i] || !WriteImage(kFilePaths[i], Image(i), reason))
        {
            errors.push_back({kFilePaths[i], reason});
        }
    }
    for (const FileSaveError& file : errors)
    {
        WriteReport("Error : %s", UnsavedFileText(file, " ").c_str());
    }
    return errors;
}

// The files are the end at once's to write again, should the editor end so:
// the author goes on editing after a close that could not write them.
void ReleaseClaims()
{
    EndFiles& files = Shared();
    std::lock_guard lock(files.m_Mutex);
    for (Writer& writer : files.m_Writers)
    {
        if (writer == Writer::InOrder)
        {
            writer = Writer::None;
        }
    }
}

} // namespace

void StartEditorFiles()
{
    g_State = FilesState::Unsaved;
    EndFiles& files = Shared();
    std::lock_guard lock(files.m_Mutex);
    files.m_bPending = false;
    for (int i = 0; i < kFileCount; ++i)
    {
        files.m_Images[i].clear();
        files.m_Writers[i] = Writer::None;
    }
    files.m_bAtOnce = false;
}

void PublishEditorFiles()
{
    if (g_State != FilesState::Unsaved)
    {
        return;
    }
    std::vector<unsigned char> images[kFileCount] = {Image(0), Image(1)};
    EndFiles& files = Shared();
    std::lock_guard lock(files.m_Mutex);
    if (files.m_bPending && files.m_Images[0] == images[0] && files.m_Images[1] == images[1])
    {
        return;
    }
    for (int i = 0; i < kFileCount; ++i)
    {
        files.m_Images[i].swap(images[i]);
    }
    files.m_bPending = true;
}

void WithdrawEditorFiles()
{
    EndFiles& files = Shared();
    std::lock_guard lock(files.m_Mutex);
    files.m_bPending = false;
}

bool SaveEditorFilesOnClose(platform::WindowHandle owner)
{
    if (g_State != FilesState::Unsaved)
    {
        return true;
    }
    const std::vector<FileSaveError> errors = SaveEditorFilesInOrder();
    if (errors.empty())
    {
        g_State = FilesState::Written;
        WithdrawEditorFiles();
        return true;
    }
    std::string text = "終了時の保存に失敗しました。\n";
    for (const FileSaveError& file : errors)
    {
        text += "\n" + UnsavedFileText(file, "\n") + "\n";
    }
    text += "\n保存せずに終了しますか？\n"
            "「いいえ」で編集に戻ります。書き込めるようにしてから閉じると、もう一度保存します。";
    // Return keeps the editor: ending without the files is chosen, never fallen into.
    const uint32_t question = platform::kMbYesNo | platform::kMbIconWarning | platform::kMbDefButton2;
    if (ShowMessageBox(owner, text, "終了確認", question) != platform::kIdYes)
    {
        ReleaseClaims();
        return false;
    }
    WriteReport("Error : the author ended the editor without them");
    g_State = FilesState::NotWritten;
    WithdrawEditorFiles();
    return true;
}

bool SaveEditorFilesAtEnd()
{
    if (g_State == FilesState::Unsaved)
    {
        const std::vector<FileSaveError> errors = SaveEditorFilesInOrder();
        for (const FileSaveError& file : errors)
        {
            WriteEditorError(UnsavedFileText(file, " "));
        }
        g_State = errors.empty() ? FilesState::Written : FilesState::NotWritten;
        WithdrawEditorFiles();
    }
    return g_State == FilesState::Written;
}

std::vector<FileSaveError> SaveEditorFilesAtOnce()
{
    std::vector<unsigned char> images[kFileCount];
    bool write[kFileCount] = {};
    {
        EndFiles& files = Shared();
        std::lock_guard lock(files.m_Mutex);
        files.m_bAtOnce = true;
        // A write in order held in its flush is given up: its file stays as it was.
        if (!files.m_strTemp.empty() && !files.m_bRenaming)
        {
            ::unlink(files.m_strTemp.c_str());
            files.m_strTemp.clear();
        }
        if (!files.m_bPending)
        {
            return {};
        }
        files.m_bPending = false;
        for (int i = 0; i < kFileCount; ++i)
        {
            write[i] = files.m_Writers[i] == Writer::None;
            if (write[i])
            {
                files.m_Writers[i] = Writer::AtOnce;
                images[i].swap(files.m_Images[i]);
            }
        }
    }
    platform::CreateFolders("data");
    std::vector<FileSaveError> errors;
    for (int i = 0; i < kFileCount; ++i)
    {
        std::string reason;
        if (write[i] && !WriteImage(kFilePaths[i], images[i], reason))
        {
            errors.push_back({kFilePaths[i], reason});
        }
    }
    return errors;
}

std::string UnsavedFileText(const FileSaveError& file, const char* separator)
{
    std::string text = file.m_strPath + " を保存できませんでした！";
    if (!file.m_strReason.empty())
    {
        text += separator + file.m_strReason;
    }
    return text;
}

void WriteEditorError(std::string_view text)
{
    platform::WriteErrorLineAtOnce("tarnwick-editor: " + platform::ToUtf8(text) + "\n");
}
