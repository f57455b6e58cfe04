#pragma once

// The editor's two files of its end, "data\EditConfig.dat" and
// "data\GValInfo.dat" (written into the data folder, made when the project has
// none). The end writes them once per run: when the author's close is confirmed,
// while every window is still up (SaveEditorFilesOnClose), or else at the end
// (SaveEditorFilesAtEnd): the writes in order, on the main thread. A file
// that holds its bytes already is not written again, by any of the writes
// below: an idle editor's end writes and flushes nothing.
//
// An end at once (platform/core/TerminationDeadline.h), on another thread
// while the main thread is held, writes them from copies instead
// (SaveEditorFilesAtOnce). The main thread refreshes the copies after any input
// it handles, modal loops included (RunEditorLoop has the window system run
// PublishEditorFiles after each native poll or wait and each message), and
// only when the files' bytes differ from the copies (the variable names'
// bytes are built only after a change of them was noted); from the project's
// load on, until the files are dealt with (written, or given up by the author).
//
// Every write of either file on the main thread, whenever it comes (the
// end's, a setting written at once: SaveEditConfigNow), claims the file and
// makes its copy the bytes it writes, so that a copy is never older than the
// file on the disk; like every atomic write it holds the end at once back
// while it is under way (platform/core/Files.h). A failed write releases its
// claim at once. Once the end at once has begun, the main thread claims and
// writes nothing (the file layer has given up a write of it under way), and
// the end at once writes each file whose copy is not known to be on the disk,
// once; a file it has taken is its own to name when not written, never the
// main thread's. Each file not written is named with its reason on the
// standard error stream and in the report log, also when the end at once is
// cut in its write (NameEditorFilesCutAtOnce).

#include "common/project/ProjectFiles.h"
#include "platform/window/WindowHandle.h"

#include <string>
#include <string_view>
#include <vector>

// A new run: nothing written yet, nothing published, nothing claimed.
void StartEditorFiles();

// The main thread (see above): the copies as the files would be written now,
// when they differ. Nothing once the files were dealt with.
void PublishEditorFiles();
// The files are the main thread's to deal with no more: an end at once writes
// nothing, unless it has begun already (it writes those not on the disk).
void WithdrawEditorFiles();
// The main thread has changed the variable names (GValInfo): the next
// publication builds their bytes. Every change of them calls it; the
// publication compares only EditConfig's bytes otherwise.
void NoteVariableNamesChanged();

// A setting written at once (data\EditConfig.dat, on the main thread), by the
// claim of the end's writes. False, with the reason when asked, when it was
// not written.
bool SaveEditConfigNow(std::string* error = nullptr);

// The author's close, once confirmed: the two files are written now. When one
// cannot be, a box names each with its reason and asks whether to end without
// them (each such file is named in the report log too, whoever writes it).
// True: the editor may end (written, or given up by the author); false (No):
// it goes on with everything as it was, and the next close tries again.
bool SaveEditorFilesOnClose(platform::WindowHandle owner);
// The end without anyone to ask (a termination signal, a failure, a lost
// display): the two files, unless the author's close has dealt with them; each
// one not written is named with its reason on the standard error stream. They
// touch no window, so they can be written when the window system is gone. True
// when they were written (now or at the close).
bool SaveEditorFilesAtEnd();

// The end at once (any thread): the files nothing has claimed, from the copies
// as last published, unless they were dealt with meanwhile; each is written
// once. Those that were to be written and were not, with their reasons (also
// in the report log: after the writes, as the log may wait for a held thread).
std::vector<FileSaveError> SaveEditorFilesAtOnce();
// The end at once was cut at its bound (on the cut's own thread): each write
// of the end not named yet is named as the file layer's record of the end
// knows it (common/data/EndWrites.h: a file whose new bytes are in place is
// written, its folder's flush unconfirmed), and each file the end at once had
// taken and never began to write as not saved; on the standard error stream,
// then in the report log (whose lock is waited for a while only).
void NameEditorFilesCutAtOnce();

// "data\GValInfo.dat を保存できませんでした！", the separator and the reason.
std::string UnsavedFileText(const FileSaveError& file, const char* separator);

// The editor's name before its lines on the standard error stream.
inline constexpr const char* kEditorProgramName = "tarnwick-editor";

// One line of the editor's own on the standard error stream: the program's
// name and the text (CP932, written as UTF-8). Straight to the descriptor,
// as an end at once writes it while a held thread may have the stream's lock.
void WriteEditorError(std::string_view text);
