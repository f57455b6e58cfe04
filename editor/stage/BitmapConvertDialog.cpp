/*
 * Converts 8-bit BMP files to the project's conversion palette, and runs a modal dialog that
 * chooses the files, the output folder and the transparency settings. The dialog's controls are
 * bound to EditConfig fields and to m_Files, so each change a control reports is written to
 * EditConfig at once, and ConvertFile reads the settings from there for every file. ConvertAll
 * works out every output path first, then passes each file in turn to ConvertBitmapFile. That
 * function maps each pixel to the nearest palette colour and writes the picture with the palette
 * in place of the input's colour table. Each failure shows an error box and is counted, and one
 * message box ends every run.
 */
#include "editor/stage/BitmapConvertDialog.h"

#include "common/data/ProjectData.h"
#include "common/services/DialogItems.h"
#include "common/services/MessageBoxes.h"
#include "common/services/Paths.h"
#include "editor/framework/EditorStartup.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/window/ControlMessages.h"
#include "platform/window/WindowSystem.h"

#include <cstring>
#include <vector>

namespace
{

// The slot that RunBitmapConvertDialog hands to RunOwnedModal for the running dialog.
std::unique_ptr<BitmapConvertDialog> s_pRunning;

// The only layout converted: file header, 40-byte information header, 256 colours, pixels.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
constexpr size_t kColourTableSize = 256 * 4;
// 1078: the pixels start right after the 14 + 40 header bytes and the 256 four-byte colour
// entries.
constexpr size_t kPixelOffset = kHeadersSize + kColourTableSize;

constexpr int kPathLength = 260;
// The buffer size handed to the open-file dialog for the chosen paths.
constexpr int kFileListBuffer = 26000;
// Bounds the transparent-index edit to one index of a 256-colour table.
constexpr int32_t kMaxColourIndex = 255;

uint32_t ReadU32(const std::vector<unsigned char>& bytes, size_t at)
{
    // Little-endian, as the BMP headers are: the bytes 01 02 00 00 read as 0x201 = 513. The caller
    // keeps at + 3 inside the vector; every call below reads within the 54 header bytes that are
    // checked first.
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t ReadU16(const std::vector<unsigned char>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Where the nearest colour lands: the palette's system colours at both ends
// are never used, so they go to the nearest colours the maps use.
uint8_t RemapNearest(uint8_t n)
{
    // Traced: 0 gives 53, 255 gives 31, 5 and 200 give 16, and 100 stays 100.
    if (n == 0)
    {
        return 53;
    }
    if (n == 255)
    {
        return 31;
    }
    if (n <= 9 || n >= 185)
    {
        return 16;
    }
    return n;
}

// The offset of the path's last separator ('\\' or '/', never a trail byte); npos when none.
size_t LastSeparator(const std::string& path)
{
    size_t last = std::string::npos;
    // Steps one whole character at a time, so a double-byte character whose second byte equals
    // '\\' is passed over; "a\b/c" gives 3.
    for (size_t i = 0; i < path.size(); i += platform::Cp932CharLength(path, i))
    {
        if (path[i] == '\\' || path[i] == '/')
        {
            last = i;
        }
    }
    return last;
}

// The output folder and the input's file name, with one separator between them.
std::string OutputPath(const std::string& folder, const std::string& input)
{
    size_t nameSeparator = LastSeparator(input);
    // With no separator, the whole input is the name.
    std::string name = nameSeparator == std::string::npos ? input : input.substr(nameSeparator + 1);
    size_t folderSeparator = LastSeparator(folder);
    // Example: "out" and "bmp\x.bmp" give "out\x.bmp"; "out\" or "out/" gets no second separator.
    bool separated = folderSeparator != std::string::npos && folderSeparator + 1 == folder.size();
    return folder + (separated ? "" : "\\") + name;
}

} // namespace

// Returns 1 once the output file is written, and 0 after an error box on any failure. A refused
// input leaves nothing written, because the only write comes at the end.
int ConvertBitmapFile(const std::string& outputPath, const std::string& inputPath, const PaletteEntries& palette,
                      const ConvertSettings& settings)
{
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(inputPath, bytes))
    {
        ShowErrorF("%s のロードに失敗！", inputPath.c_str());
        return 0;
    }
    // At least the 54 header bytes must be present, so every header field read below lies inside
    // the file; the information header must give its own size as 40.
    if (bytes.size() < kHeadersSize || ReadU32(bytes, kFileHeaderSize) != kInfoHeaderSize)
    {
        ShowErrorF("%s のロードに失敗！", inputPath.c_str());
        return 0;
    }
    // Offset 28 holds the bits per pixel; only 8 bits, one table index per pixel, is converted.
    if (ReadU16(bytes, 28) != 8)
    {
        ShowErrorF("%s は256色ではありません！", inputPath.c_str());
        return 0;
    }
    // Width and height are signed 32-bit fields widened to 64 bits. A negative height (top-down
    // rows) is refused below, and the 64-bit type keeps height * stride from overflowing.
    const int64_t width = static_cast<int32_t>(ReadU32(bytes, 18));
    const int64_t height = static_cast<int32_t>(ReadU32(bytes, 22));
    const uint32_t compression = ReadU32(bytes, 30);
    const uint32_t coloursUsed = ReadU32(bytes, 46);
    // Offsets 10, 30 and 46 are the standard headers' pixel offset, compression and colours used;
    // the check below requires 1078, 0, and 0 or 256. It tests bytes.size() < kPixelOffset before
    // the division, so the subtraction cannot wrap.
    const uint32_t pixelOffset = ReadU32(bytes, 10);
    // Rows are padded to 4 bytes: width 5 gives a stride of 8, and width 8 stays 8.
    const int64_t stride = (width + 3) & ~int64_t{3};
    // Only bottom-up, uncompressed rows right after a full colour table, all of them in the file.
    if (width <= 0 || height <= 0 || compression != 0 || (coloursUsed != 0 && coloursUsed != 256) ||
        pixelOffset != kPixelOffset || bytes.size() < kPixelOffset ||
        height > static_cast<int64_t>(bytes.size() - kPixelOffset) / stride)
    {
        // Example: a 10 x 4 picture (stride 12) needs at least 1078 + 48 = 1126 bytes; bytes past
        // the rows are allowed and dropped.
        ShowErrorF("%s のロードに失敗！", inputPath.c_str());
        return 0;
    }

    // The input's own colour table, which the pixels index until they are remapped.
    const unsigned char* source = bytes.data() + kHeadersSize;
    // Only the rows are copied; row padding keeps its bytes and is never remapped.
    std::vector<unsigned char> pixels(bytes.begin() + kPixelOffset, bytes.begin() + kPixelOffset + height * stride);
    for (int64_t y = 0; y < height; ++y)
    {
        for (int64_t x = 0; x < width; ++x)
        {
            unsigned char& p = pixels[y * stride + x];
            // The chosen transparent index becomes 0 and skips the palette search.
            if (settings.m_bUseTransparent && p == settings.m_nTransparent)
            {
                p = 0;
                continue;
            }
            // BMP table entries are blue, green, red, unused; the colour is built with red in the
            // low byte, so the entry 0A 14 1E 00 gives 0x1E140A.
            const unsigned char* entry = source + p * 4;
            uint32_t colour = entry[2] | static_cast<uint32_t>(entry[1]) << 8 | static_cast<uint32_t>(entry[0]) << 16;
            p = RemapNearest(NearestPaletteIndex(palette.data(), colour));
        }
    }

    // The 54 header bytes are copied unchanged, so size, offset and dimensions stay those of the
    // input; the project's palette then takes the place of the input's colour table.
    std::vector<unsigned char> out(bytes.begin(), bytes.begin() + kHeadersSize);
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    // The input was read whole before this, so outputPath may be the input itself.
    if (!platform::WriteFileAtomically(outputPath, out.data(), out.size()))
    {
        ShowErrorF("%s のオープンに失敗！", outputPath.c_str());
        return 0;
    }
    return 1;
}

void RunBitmapConvertDialog(platform::WindowHandle parent, EditorApp* app)
{
    RunOwnedModal(s_pRunning, kShowFlagHideOthers | kShowFlagDisableOthers, parent, app);
}

// The vector sizes match the bindings below: one number edit, one text edit, two check boxes.
// Every binding points into EditConfig, and the file list into m_Files.
BitmapConvertDialog::BitmapConvertDialog(platform::WindowHandle parent, EditorApp* app)
    : m_NumberEdits(1), m_TextEdits(1), m_CheckBoxes(2)
{
    UseClassProcedure(this);
    Init(kIdBitmapConvertDialog, parent, 0, kWindowDialog, app);
    // The file list shows each path unchanged, up to kMaxConvertFiles entries.
    m_FileList.Binding().Set(kIdConvertFiles, nullptr, &m_Files, nullptr, 0, 0, kMaxConvertFiles, 0, 1, 0,
                             [](std::string& out, int, const std::string& path) { out = path; });
    // The transparent index is limited to 0..255 and paired with its spin control.
    m_NumberEdits.At(0).Binding().Set(kIdConvertTransparent, &EditConfig.m_nTransparentColor, 0, kMaxColourIndex, 0,
                                      kIdConvertTransparentSpin, 1);
    m_TextEdits.At(0).Binding().Set(kIdConvertFolder, &EditConfig.m_strConvertFolder, kPathLength, 0);
    m_CheckBoxes.At(0).Binding().Set(kIdConvertUseTransparent, &EditConfig.m_bUseTransparentColor);
    m_CheckBoxes.At(1).Binding().Set(kIdConvertOverwrite, &EditConfig.m_bOverwriteInput);
}

int BitmapConvertDialog::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    DialogBase::OnInitDialog(wParam, lParam);
    platform::WindowSystem* system = System();
    if (platform::NativeWindow* picture = system ? system->Resolve(system->GetDlgItem(Handle(), 1075)) : nullptr)
    {
        picture->Show(false);
    }
    // Each control is attached and bound before DataToControls and UpdateControls run over them.
    m_FileList.Attach(this, m_FileList.Binding());
    BindControl(&m_FileList);
    for (NumberEdit<int32_t>& edit : m_NumberEdits)
    {
        edit.Attach(this, edit.Binding());
        BindControl(&edit);
    }
    for (TextEdit& edit : m_TextEdits)
    {
        edit.Attach(this, edit.Binding());
        BindControl(&edit);
    }
    for (CheckBox& box : m_CheckBoxes)
    {
        box.Attach(this, box.Binding());
        BindControl(&box);
    }
    DataToControls();
    UpdateControls();
    // Set last: OnCommand copies control values to EditConfig and refreshes the controls only once
    // this is set, so notifications raised while the controls are filled write nothing back.
    SetInitialised(1);
    return 0;
}

void BitmapConvertDialog::UpdateControls()
{
    // The state comes from the check boxes themselves; a missing window system or box counts as
    // unchecked.
    platform::WindowSystem* system = System();
    auto checked = [&](int id) {
        platform::WindowHandle box = system ? system->GetDlgItem(Handle(), id) : nullptr;
        return box && platform::SendWindowMessage(box, platform::kBmGetCheck, 0, 0) == platform::kBstChecked;
    };
    // The transparent index can be edited only while transparency is in use, and the output folder
    // only while the inputs are not overwritten.
    m_NumberEdits.At(0).Enable(checked(kIdConvertUseTransparent) ? 1 : 0);
    m_TextEdits.At(0).Enable(checked(kIdConvertOverwrite) ? 0 : 1);
}

void BitmapConvertDialog::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    // Notifications that CanHandleNotify refuses are dropped before any handling, the base's
    // included.
    if (!CanHandleNotify(wParam))
    {
        return;
    }
    DialogBase::OnCommand(wParam, lParam);
    const int id = platform::LowWord(wParam);
    const int code = platform::HighWord(wParam);
    switch (id)
    {
    case kIdConvertChooseFiles:
        if (code == platform::kBnClicked)
        {
            ChooseFiles();
        }
        break;
    case kIdConvertRun:
        if (code == platform::kBnClicked)
        {
            ConvertAll();
        }
        break;
    case kIdConvertFiles:
        if (code == platform::kLbnSelChange)
        {
            m_FileList.Refill();
        }
        break;
    case kIdConvertTransparent:
    case kIdConvertFolder:
    case kIdConvertUseTransparent:
    case kIdConvertOverwrite:
        // The settings are EditConfig's at once, whatever way the dialog closes.
        if (IsInitialised())
        {
            // Every control with the sending id writes its value to EditConfig, not just the
            // first.
            for (Control* control : m_Controls)
            {
                if (control->Id() == id)
                {
                    control->ControlToData();
                }
            }
        }
        break;
    case kIdConvertBrowseFolder:
        if (code == platform::kBnClicked)
        {
            ChooseFolder();
        }
        break;
    // Closing returns at once; the refresh below is only for a dialog that stays open.
    case kIdDialogOk:
        Close(1);
        return;
    default:
        break;
    }
    if (IsInitialised())
    {
        UpdateControls();
        EndListUpdates();
    }
}

void BitmapConvertDialog::ChooseFiles()
{
    std::string buffer;
    std::vector<std::string> paths;
    // Description and pattern pairs separated by NUL bytes and ended by one more.
    const std::string filter = std::string("BitmapFile ( *.bmp )") + '\0' + "*.bmp" + '\0';
    // A cancel returns before m_Files is touched, so the earlier list stays.
    if (!OpenFileDialog(Handle(), buffer, kFileListBuffer, "bmp\\", "bmpの選択", filter, "bmp", 1, &paths))
    {
        return;
    }
    m_Files.clear();
    for (std::string path : paths)
    {
        std::string relative = path;
        if (MakeRelativePath(relative))
        {
            path = relative;
        }
        m_Files.push_back(path);
    }
    m_FileList.Refill();
}

void BitmapConvertDialog::ChooseFolder()
{
    std::string folder;
    if (!BrowseFolderDialog(Handle(), folder, "bmp\\convert\\", "出力先のパス指定"))
    {
        return;
    }
    // A folder that MakeRelativePath cannot take is dropped without a message, and the edit keeps
    // its old text.
    if (!MakeRelativePath(folder))
    {
        return;
    }
    SetDlgItemString(Handle(), kIdConvertFolder, folder);
}

int BitmapConvertDialog::ConvertFile(const std::string& outputPath, const std::string& inputPath)
{
    // The transparency settings are read from EditConfig for each file, as the controls last wrote
    // them.
    ConvertSettings settings;
    settings.m_bUseTransparent = EditConfig.m_bUseTransparentColor;
    settings.m_nTransparent = EditConfig.m_nTransparentColor;
    return ConvertBitmapFile(outputPath, inputPath, ConversionPalette, settings);
}

int BitmapConvertDialog::ConvertAll()
{
    // m_bRunning stops a second run from starting while this one's boxes are up; an empty list
    // does nothing and reports 0 failures.
    if (m_bRunning || m_Files.empty())
    {
        return 0;
    }
    if (!ConversionPaletteLoaded)
    {
        // Without the palette every picture would come out black, over the author's files too.
        ShowErrorF("%s のロードに失敗しているため変換できません！", kConversionPaletteFile);
        // Every file counts as failed, and the run is never marked as started.
        return m_Files.Count();
    }
    m_bRunning = 1;
    int failures = 0;
    const std::string& folder = EditConfig.m_strConvertFolder;
    // Without overwrite, an empty folder fails every file before anything is written.
    if (!EditConfig.m_bOverwriteInput && folder.empty())
    {
        ShowErrorF("出力先のパスを指定してください！");
        failures = m_Files.Count();
    }
    else
    {
        // All output paths are worked out before the first write, so PendingWrites holds the whole
        // set.
        std::vector<std::string> outputs;
        for (const std::string& input : m_Files)
        {
            outputs.push_back(EditConfig.m_bOverwriteInput ? input : OutputPath(folder, input));
        }
        // An end that gives the conversion up names each file it had yet to write.
        platform::PendingWrites pending(outputs);
        for (int i = 0; i < m_Files.Count(); ++i)
        {
            if (!ConvertFile(outputs[i], m_Files.At(i)))
            {
                ++failures;
            }
            // Passed whether the file converted or failed, so only files not yet reached stay
            // pending.
            pending.Pass(outputs[i]);
        }
    }
    // One message ends every run that got this far, with the failure count added when there is
    // any.
    std::string text = "変換完了";
    if (failures > 0)
    {
        text += "\n" + std::to_string(failures) + " 個のファイルは変換できませんでした。";
    }
    ShowMessageBox(Handle(), text, "変換完了！", platform::kMbOk);
    // Cleared only after the final box, so the run guard covers that box too.
    m_bRunning = 0;
    // The number of files not converted; 0 when all succeeded.
    return failures;
}

intptr_t BitmapConvertDialog::WindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                         intptr_t lParam)
{
    return CloseOnWmClose(window, message, wParam, lParam);
}
