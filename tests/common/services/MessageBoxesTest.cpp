/*
 * Exercises the message-box and dialog services against a scripted dialog backend that records
 * each box and file or folder request and replays queued answers. The tests cover error boxes and
 * their caption, which boxes write an entry to the report log, the yes/no quit question, the
 * error-log gate on debug errors, the full-screen box hook, the open, save and folder dialogs,
 * file-filter parsing, and how dialog item text is cut. Each TempFolder becomes the current
 * folder, so relative names such as "Report.txt" land inside it. Any test that installs a hook
 * sets it back to nullptr before it returns.
 */
#include "common/services/DialogItems.h"
#include "common/services/Log.h"
#include "common/services/MessageBoxes.h"
#include "platform/core/FatalHooks.h"
#include "platform/window/DummyWindowSystem.h"
#include "platform/window/ScriptedDialogs.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{

class MessageBoxesTest : public testing::Test
{
protected:
    // The current folder, where a test's report log is.
    TempFolder m_Folder;
    // Records each box shown and each dialog request, and hands out the answers that AnswerBoxes
    // and AnswerFileDialog queued.
    platform::ScriptedDialogs m_Dialogs;
};

// The owner recorded is the window set as active, since neither call names an owner.
TEST_F(MessageBoxesTest, ErrorsGoToTheActiveWindowWithTheirCaption)
{
    platform::DummyWindowSystem system;
    platform::WindowCreateParams params;
    platform::WindowHandle active = system.CreateWindow(params);
    m_Dialogs.SetActiveWindow(active);

    // The argument goes through printf-style formatting, and its backslashes reach the box
    // unchanged.
    ShowErrorF("%s のロードに失敗！", "data\\database\\Item.dat");
    ShowError("DDInit失敗");

    const auto& boxes = m_Dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].m_hOwner, active);
    EXPECT_EQ(boxes[0].m_strText, "data\\database\\Item.dat のロードに失敗！");
    EXPECT_EQ(boxes[0].m_strCaption, "エラー");
    EXPECT_EQ(boxes[0].m_nType, platform::kMbOk);
    EXPECT_EQ(boxes[1].m_strText, "DDInit失敗");
}

TEST_F(MessageBoxesTest, ALongTextReachesTheBoxAndTheReportLogWhole)
{
    // A path of 1,100 bytes with a double-byte character across byte 1,023.
    std::string path = "bmp\\" + std::string(1018, 'a') + "ああ";
    // Pads with 'b' up to exactly 1,100 bytes, so the size check holds whatever byte width the two
    // characters take in the source.
    path += std::string(1100 - path.size(), 'b');
    ASSERT_EQ(path.size(), 1100u);
    const std::string text = path + " が読み込めません！";
    // The log is opened before all three boxes. The full-screen box at the end still writes its
    // entry, so the log holds three identical entries.
    ASSERT_EQ(OpenReportLog("Report.txt"), 1);

    ShowErrorF("%s が読み込めません！", path.c_str());
    // The debug error shows only while the error log is on, so the log is switched off again right
    // after it.
    InitErrorLog(1, "EC.txt");
    ShowDebugErrorF("%s が読み込めません！", path.c_str());
    InitErrorLog(0, "EC.txt");
    std::vector<std::string> fullScreen;
    // While this hook is set, the box goes to the hook and not to m_Dialogs. That is why m_Dialogs
    // records only two boxes and the hook receives the third.
    SetFullScreenMessageBox([&](std::string_view shown, std::string_view, uint32_t) {
        fullScreen.emplace_back(shown);
        return 1;
    });
    ShowErrorF("%s が読み込めません！", path.c_str());
    SetFullScreenMessageBox(nullptr);

    ASSERT_EQ(m_Dialogs.Boxes().size(), 2u);
    EXPECT_EQ(m_Dialogs.Boxes()[0].m_strText, text);
    EXPECT_EQ(m_Dialogs.Boxes()[1].m_strText, text);
    EXPECT_EQ(fullScreen, std::vector<std::string>{text});
    const std::string entry = "Error : " + text + "\r\n";
    EXPECT_EQ(m_Folder.ReadText("Report.txt"), entry + entry + entry);
}

// Every error box writes its text to the report log, once, as an "Error : "
// entry whose further lines are indented under the first; other boxes write
// nothing, and neither does any box once the report log is gone.
TEST_F(MessageBoxesTest, AnErrorBoxWritesItsTextOnceToAnOpenReportLog)
{
    // Only the ShowOutOfMemory case calls the post-close hook, so after every case and the later
    // ShowError the count is exactly 1.
    int closes = 0;
    platform::SetPostCloseHook([&] { ++closes; });
    struct Case
    {
        const char* m_pWhat;
        std::function<void()> m_Show;
        std::string m_strLogged; // "": nothing
    };
    const Case cases[] = {
        {"ShowError", [] { ShowError("DDInit失敗"); }, "Error : DDInit失敗\r\n"},
        {"ShowErrorF of a text with a percent sign and a line break",
         [] { ShowErrorF("セーブデータ%d が読み込めません！\n%s", 3, "100% full"); },
         "Error : セーブデータ3 が読み込めません！\r\n        100% full\r\n"},
        {"a text of CR LF lines that ends in a line break", [] { ShowError("一行目\r\n二行目\r\n"); },
         "Error : 一行目\r\n        二行目\r\n"},
        {"ShowDebugErrorF with the error log on",
         []
         {
             // The error log is on only around the call, so the next case again sees it off.
             InitErrorLog(1, "EC.txt");
             ShowDebugErrorF("trace %d", 2);
             InitErrorLog(0, "EC.txt");
         },
         "Error : trace 2\r\n"},
        {"ShowDebugErrorF with the error log off", [] { ShowDebugErrorF("trace %d", 1); }, ""},
        {"ShowOutOfMemory", [] { ShowOutOfMemory(); }, "Error : メモリが不足しています！\r\n"},
        {"an error box with an owner of its own",
         [] { ShowMessageBox(nullptr, "ゲームプログラムが呼び出せません！", "エラー", platform::kMbOk); },
         "Error : ゲームプログラムが呼び出せません！\r\n"},
        {"an error box on the full-screen path",
         []
         {
             SetFullScreenMessageBox([](std::string_view, std::string_view, uint32_t) { return 1; });
             ShowError("x");
             SetFullScreenMessageBox(nullptr);
         },
         "Error : x\r\n"},
        {"a box of another caption", [] { ShowMessageBox(nullptr, "既に起動しています", "二重起動", platform::kMbOk); },
         ""},
        {"the quit question", [] { ConfirmQuit(nullptr); }, ""},
    };
    // Each case is checked by the text it appends, so a case that writes nothing must leave the
    // file byte for byte as it was.
    ASSERT_EQ(OpenReportLog("Report.txt"), 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        const std::string before = m_Folder.ReadText("Report.txt");
        c.m_Show();
        EXPECT_EQ(m_Folder.ReadText("Report.txt"), before + c.m_strLogged);
    }

    // With the file gone, the error box below still shows but does not create the log again.
    std::filesystem::remove("Report.txt");
    const size_t shown = m_Dialogs.Boxes().size();
    ShowError("DDInit失敗");
    EXPECT_EQ(m_Dialogs.Boxes().size(), shown + 1);
    EXPECT_FALSE(std::filesystem::exists("Report.txt"));
    platform::SetPostCloseHook(nullptr);
    EXPECT_EQ(closes, 1);
}

TEST_F(MessageBoxesTest, ConfirmQuitIsTrueForYesOnly)
{
    m_Dialogs.AnswerBoxes({platform::kIdYes, platform::kIdNo});
    // The handle is built from a raw value and is not a created window. The test only checks that
    // it reaches the box as its owner.
    auto handle = platform::WindowHandle::FromValue(0x100000001u);
    EXPECT_TRUE(ConfirmQuit(handle));
    EXPECT_FALSE(ConfirmQuit(handle));
    // Only two answers were queued, so this third box gets no scripted answer.
    EXPECT_FALSE(ConfirmQuit(handle)); // dismissed: No
    ASSERT_EQ(m_Dialogs.Boxes().size(), 3u);
    EXPECT_EQ(m_Dialogs.Boxes()[0].m_hOwner, handle);
    EXPECT_EQ(m_Dialogs.Boxes()[0].m_strText, "終了しますか？\n");
    EXPECT_EQ(m_Dialogs.Boxes()[0].m_strCaption, "終了確認");
    EXPECT_EQ(m_Dialogs.Boxes()[0].m_nType, platform::kMbYesNo);
}

TEST_F(MessageBoxesTest, DebugErrorsShowOnlyWithTheErrorLogOnAndOutOfMemoryCloses)
{
    // A second temporary folder for this test.
    TempFolder folder;
    InitErrorLog(0, "EC.txt");
    ShowDebugErrorF("trace %d", 1);
    // With the error log off, no box is shown at all.
    EXPECT_TRUE(m_Dialogs.Boxes().empty());
    InitErrorLog(1, "EC.txt");
    ShowDebugErrorF("trace %d", 2);
    ASSERT_EQ(m_Dialogs.Boxes().size(), 1u);
    EXPECT_EQ(m_Dialogs.Boxes()[0].m_strText, "trace 2");
    InitErrorLog(0, "EC.txt");

    int closes = 0;
    platform::SetPostCloseHook([&] { ++closes; });
    // The out-of-memory box calls the post-close hook once and is still recorded as a box.
    ShowOutOfMemory();
    platform::SetPostCloseHook(nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(m_Dialogs.Boxes().back().m_strText, "メモリが不足しています！");
}

TEST_F(MessageBoxesTest, TheFullScreenPathTakesBoxesButNotTheQuitQuestion)
{
    std::vector<std::string> shown;
    SetFullScreenMessageBox([&](std::string_view text, std::string_view, uint32_t) {
        shown.emplace_back(text);
        return 1;
    });
    // The hook takes the error box. The quit question below still goes to m_Dialogs, where the one
    // recorded box is that question.
    ShowError("x");
    m_Dialogs.AnswerBoxes({platform::kIdYes});
    EXPECT_TRUE(ConfirmQuit(nullptr));
    SetFullScreenMessageBox(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"x"});
    EXPECT_EQ(m_Dialogs.Boxes().size(), 1u);
}

TEST_F(MessageBoxesTest, FileDialogsPassTheirRequestAndReturnTheChoice)
{
    std::string buffer = "old";
    std::vector<std::string> paths;
    m_Dialogs.AnswerFileDialog({"/p/bmp/a.bmp", "/p/bmp/b.bmp"});
    // The filter is passed with an explicit length of 28 so its embedded NULs survive. The buffer
    // receives the first choice, and every choice goes to paths. The flag 1 shows up as
    // m_bMultiSelect.
    ASSERT_EQ(OpenFileDialog(nullptr, buffer, 26000, "bmp\\", "bmpの選択", std::string_view("BitmapFile ( *.bmp )\0*.bmp\0\0", 28),
                             "bmp", 1, &paths),
              1);
    EXPECT_EQ(buffer, "/p/bmp/a.bmp");
    EXPECT_EQ(paths, (std::vector<std::string>{"/p/bmp/a.bmp", "/p/bmp/b.bmp"}));
    const platform::FileDialogRequest& request = m_Dialogs.FileRequests().back();
    EXPECT_EQ(request.m_strTitle, "bmpの選択");
    EXPECT_TRUE(request.m_bMultiSelect);
    EXPECT_TRUE(request.m_bMustExist);

    // Cancelled: the buffer is empty; a path longer than the buffer is refused.
    EXPECT_EQ(OpenFileDialog(nullptr, buffer, 260, "data\\stg", "t", "StageFile ( *.stg_* )", "stg_*", 0, nullptr), 0);
    // No answer was queued, so the dialog counts as cancelled and the old buffer text is cleared.
    EXPECT_EQ(buffer, "");
    m_Dialogs.AnswerFileDialog({std::string(300, 'x')});
    // A 300-byte choice does not fit a 260-byte buffer, so the call returns 0.
    EXPECT_EQ(OpenFileDialog(nullptr, buffer, 260, "", "", "", "", 0, nullptr), 0);

    std::string name = "keep.plt";
    m_Dialogs.AnswerFileDialog({"/p/data/plt/new.plt"});
    // The name held beforehand becomes the dialog's initial name, and the chosen path replaces it.
    EXPECT_EQ(SaveFileDialog(nullptr, name, "data\\plt\\", "保存先のファイルの選択", "PaletteFile ( *.plt )", "plt", 1), 1);
    EXPECT_EQ(m_Dialogs.FileRequests().back().m_strInitialName, "keep.plt");
    EXPECT_TRUE(m_Dialogs.FileRequests().back().m_bOverwritePrompt);
    EXPECT_EQ(name, "/p/data/plt/new.plt");
    // With nothing queued the save is cancelled, so it returns 0 and empties the name.
    EXPECT_EQ(SaveFileDialog(nullptr, name, "", "", "", "", 0), 0);
    EXPECT_EQ(name, "");

    // The folder dialog's relative start folder "bmp" is resolved against the current folder,
    // which this TempFolder becomes, as the last check expects.
    TempFolder folder;
    std::string chosen;
    m_Dialogs.AnswerFileDialog({"/some/folder"});
    EXPECT_EQ(BrowseFolderDialog(nullptr, chosen, "bmp", "t"), 1);
    EXPECT_EQ(chosen, "/some/folder");
    EXPECT_EQ(m_Dialogs.FolderRequests().back(), folder.Path().string() + "/bmp");
}

TEST(FileFilterTest, FiltersBecomeDescriptionsAndPatterns)
{
    // A filter without NULs yields a single entry whose pattern comes from inside the parentheses.
    auto single = platform::ParseFileFilter("StageFile ( *.stg_* )");
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].m_Patterns, std::vector<std::string>{"*.stg_*"});
    EXPECT_TRUE(platform::MatchesFileFilter("Stage1.stg_276", single[0]));
    // The pattern requires "_" after ".stg", so a plain ".stg" name fails to match.
    EXPECT_FALSE(platform::MatchesFileFilter("Stage1.stg", single[0]));

    static const char kFilter[] = "BgmFile ( *.mid;*.ogg )\0*.mid;*.ogg\0All\0*.*\0";
    // sizeof - 1 drops only the literal's implicit terminator and keeps the trailing "\0" written
    // in the text.
    auto pairs = platform::ParseFileFilter(std::string(kFilter, sizeof(kFilter) - 1));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].m_strDescription, "BgmFile ( *.mid;*.ogg )");
    EXPECT_EQ(pairs[0].m_Patterns, (std::vector<std::string>{"*.mid", "*.ogg"}));
    // Matching ignores case, and "*.*" also matches a name that has no dot.
    EXPECT_TRUE(platform::MatchesFileFilter("Title.OGG", pairs[0]));
    EXPECT_TRUE(platform::MatchesFileFilter("README", pairs[1]));
}

TEST(DialogItemTest, ItemTextsAreCutWithoutSplittingACharacter)
{
    platform::DummyWindowSystem system;
    platform::WindowHandle dialog = system.CreateWindow({});
    SetDlgItemString(dialog, 1001, "あいう");
    std::string text = "stale";
    GetDlgItemString(dialog, 1001, text, 512);
    EXPECT_EQ(text, "あいう");
    // The size counts a terminator, so 5 leaves room for 4 bytes. With two bytes per character
    // that is exactly two characters.
    GetDlgItemString(dialog, 1001, text, 5); // room for 4 bytes: two characters
    EXPECT_EQ(text, "あい");
    // Three bytes fit only one whole character. The second character is dropped rather than split.
    GetDlgItemString(dialog, 1001, text, 4); // room for 3 bytes: one character
    EXPECT_EQ(text, "あ");
    SetDlgItemString(dialog, 1001, std::string(600, 'z'));
    // A size beyond 512 is capped, so 600 bytes come back as 511.
    GetDlgItemString(dialog, 1001, text, 5000); // never past the 512-byte buffer
    EXPECT_EQ(text.size(), 511u);
    // An id with no control replaces the old text with an empty string.
    GetDlgItemString(dialog, 1002, text, 512);
    EXPECT_EQ(text, "");
}

} // namespace
