#include "editor/framework/EditorEndFiles.h"

#include "common/data/DataFile.h"
#include "common/data/DataFilePaths.h"
#include "common/data/EndWrites.h"
#include "common/data/ProjectData.h"
#include "common/services/Log.h"
#include "common/services/MessageBoxes.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/core/TerminationDeadline.h"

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
    InOrder,     // a write of the main thread is under way
    AtOnce,      // the end at once has taken it and writes it
    AtOnceEnded, // the end at once has written it, or failed to
};

// What the end at once needs, kept under one lock: the copies, the claims and
// what is on the disk.
struct EndFiles
{
    std::mutex m_Mutex;
    bool m_bPending = false; // published and not dealt with: the end at once writes what is not on the disk
    // The copies: the newest bytes of each file the main thread has published or begun to write.
    std::vector<unsigned char> m_Images[kFileCount];
    bool m_bOnDisk[kFileCount] = {}; // the copy is what the file holds: a write of the main thread landed
    Writer m_Writers[kFileCount] = {Writer::None, Writer::None};
    bool m_bAtOnce = false; // the end at once has begun: the main thread claims nothing any more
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

// The variable names change only where the author names a variable and at
// the project's load; each notes it here, so that the publication after an
// input builds their bytes (a million names take a while) only then.
unsigned g_nVariableNamesChanges = 0;
unsigned g_nVariableNamesPublished = 0; // the change count their copy was published at
int g_nVariableCountPublished = -1;     // and the count of names then; -1: nothing published yet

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
// version word and image, not when the file holds those bytes already.
// False, with the reason, when it was not written.
bool WriteImage(const char* path, const std::vector<unsigned char>& image, std::string& reason)
{
    std::unique_ptr<DataFileWriter> out = OpenDataFileForWrite(path, &reason);
    if (!out)
    {
        return false;
    }
    out->WriteBytes(image.data(), image.size());
    return CloseDataFile(std::move(out), &reason, SameBytes::Keep);
}

// What became of a write of the main thread.
enum class InOrderWrite
{
    Written,
    AtOnce, // the end at once has begun: it writes the file from the copy, or has
    Failed,
};

// A write of one of the two files on the main thread, whenever it comes (the
// end's, a setting written at once): the file is claimed, its copy becomes
// the bytes written, and it is written while the end at once waits for it,
// unless it holds those bytes already (an idle editor's end flushes nothing).
// Once the end at once has begun, nothing is claimed and nothing written: the
// copy is brought up to date unless the end at once has taken it, and the end
// at once writes it. A failed write releases its claim: an end at once then
// writes the file from the copy.
InOrderWrite WriteInOrder(int file, std::string& reason)
{
    std::vector<unsigned char> image = Image(file);
    EndFiles& files = Shared();
    {
        std::lock_guard lock(files.m_Mutex);
        Writer& writer = files.m_Writers[file];
        if (writer != Writer::AtOnce && writer != Writer::AtOnceEnded)
        {
            files.m_Images[file] = image;
            files.m_bOnDisk[file] = false;
        }
        if (files.m_bAtOnce || platform::TerminationEndAtOnceBegun())
        {
            return InOrderWrite::AtOnce;
        }
        writer = Writer::InOrder;
    }
    // The editor's own files go into the project's data folder, made when it is missing.
    platform::CreateFolders("data");
    const bool written = WriteImage(kFilePaths[file], image, reason);
    std::lock_guard lock(files.m_Mutex);
    Writer& writer = files.m_Writers[file];
    if (writer != Writer::InOrder)
    {
        // Taken by the end at once, which began meanwhile and gave this write up (or let its rename land: the
        // same bytes).
        return InOrderWrite::AtOnce;
    }
    writer = Writer::None;
    if (!written)
    {
        // Refused or given up as the end at once began: that one, not yet at its copies, writes the file.
        return !files.m_bAtOnce && files.m_bPending && platform::TerminationEndAtOnceBegun() ? InOrderWrite::AtOnce
                                                                                              : InOrderWrite::Failed;
    }
    files.m_bOnDisk[file] = true;
    return InOrderWrite::Written;
}

// The end's writes in order: each file in turn, while the end at once waits
// for them. Each one that could not be written is named with its reason in
// the report log; a file the end at once has taken is its to name. Those not
// written.
std::vector<FileSaveError> SaveEditorFilesInOrder()
{
    platform::TerminationWrite writing;
    std::vector<FileSaveError> errors;
    for (int i = 0; i < kFileCount; ++i)
    {
        std::string reason;
        if (WriteInOrder(i, reason) == InOrderWrite::Failed)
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

} // namespace

void StartEditorFiles()
{
    g_State = FilesState::Unsaved;
    g_nVariableCountPublished = -1;
    EndFiles& files = Shared();
    std::lock_guard lock(files.m_Mutex);
    files.m_bPending = false;
    for (int i = 0; i < kFileCount; ++i)
    {
        files.m_Images[i].clear();
        files.m_bOnDisk[i] = false;
        files.m_Writers[i] = Writer::None;
    }
    files.m_bAtOnce = false;
}

void NoteVariableNamesChanged()
{
    ++g_nVariableNamesChanges;
}

void PublishEditorFiles()
{
    if (g_State != FilesState::Unsaved)
    {
        return;
    }
    std::vector<unsigned char> images[kFileCount];
    images[0] = Image(0);
    const bool variables =
        g_nVariableCountPublished != GValInfo.Count() || g_nVariableNamesPublished != g_nVariableNamesChanges;
    if (variables)
    {
        images[1] = Image(1);
    }
    EndFiles& files = Shared();
    std::lock_guard lock(files.m_Mutex);
    for (int i = 0; i < kFileCount; ++i)
    {
        if ((i == 0 || variables) && (!files.m_bPending || files.m_Images[i] != images[i]))
        {
            files.m_Images[i].swap(images[i]);
            files.m_bOnDisk[i] = false;
        }
    }
    files.m_bPending = true;
    g_nVariableNamesPublished = g_nVariableNamesChanges;
    g_nVariableCountPublished = GValInfo.Count();
}

void WithdrawEditorFiles()
{
    EndFiles& files = Shared();
    std::lock_guard lock(files.m_Mutex);
    // Once the end at once has begun, the files the main thread left to it stay its own to write.
    if (!platform::TerminationEndAtOnceBegun())
    {
        files.m_bPending = false;
    }
}

bool SaveEditConfigNow(std::string* error)
{
    std::string reason;
    switch (WriteInOrder(0, reason))
    {
    case InOrderWrite::Written:
        return true;
    case InOrderWrite::AtOnce:
        reason = "the editor is ending at once";
        break;
    case InOrderWrite::Failed:
        break;
    }
    if (error)
    {
        *error = reason;
    }
    return false;
}

bool SaveEditorFilesOnClose(platform::WindowHandle owner)
{
    if (g_State != FilesState::Unsaved)
    {
        return true;
    }
    // A failed write has released its claim: while the box below waits, an end at once writes the file.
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
    EndFiles& files = Shared();
    {
        std::lock_guard lock(files.m_Mutex);
        files.m_bAtOnce = true;
        if (!files.m_bPending)
        {
            return {};
        }
        files.m_bPending = false;
        for (int i = 0; i < kFileCount; ++i)
        {
            // A write of the main thread under way has been given up by the
            // file layer, unless its new bytes, those of the copy, were in
            // place by the file's name already (its folder's flush may still
            // be under way): the copy is written below unless the file holds
            // its bytes.
            const Writer writer = files.m_Writers[i];
            write[i] = !files.m_bOnDisk[i] && writer != Writer::AtOnce && writer != Writer::AtOnceEnded;
            if (write[i])
            {
                files.m_Writers[i] = Writer::AtOnce;
                images[i] = files.m_Images[i];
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
        if (write[i])
        {
            std::lock_guard lock(files.m_Mutex);
            files.m_Writers[i] = Writer::AtOnceEnded;
        }
    }
    return errors;
}

void NameEditorFilesCutAtOnce()
{
    // Each write of the end not named yet, as the file layer knows it: a file
    // whose new bytes are in place is written, whatever its folder's flush.
    const std::vector<EndWriteLine> lines = EndWriteLines();
    std::vector<FileSaveError> unsaved;
    {
        EndFiles& files = Shared();
        std::lock_guard lock(files.m_Mutex);
        for (int i = 0; i < kFileCount; ++i)
        {
            if (files.m_Writers[i] == Writer::AtOnce && !EndWritesName(lines, kFilePaths[i]))
            {
                unsaved.push_back({kFilePaths[i], "the end at once did not reach its write"});
            }
        }
    }
    NameEndWritesOnErrorStream(kEditorProgramName, lines);
    for (const FileSaveError& file : unsaved)
    {
        WriteEditorError(UnsavedFileText(file, " "));
    }
    NameEndWritesInReportLog(lines);
    for (const FileSaveError& file : unsaved)
    {
        WriteReportWithin(kEndAtOnceLogWait, "Error : %s", UnsavedFileText(file, " ").c_str());
    }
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
    platform::WriteErrorLineAtOnce(std::string(kEditorProgramName) + ": " + platform::ToUtf8(text) + "\n");
}
