#pragma once

// The editor's start-up and shut-down around its message loop.
//
// Start-up, in order, none of it skipped when an earlier step failed: the
// format version; the global palette from "bmp\Palette.bmp" (its entry 0 the
// transparent colour) and the bitmap conversion tool's palette from
// "bmp\Palette2.bmp"; the music manager with the editor's one track
// ("bgm\Free.ogg", "bgm\Free.mid"); the five interface sounds; the project's
// data (LoadProjectData: a missing file leaves its defaults, without a
// message; the files that did not load whole are kept beside at once, and one
// box lists them with the name of each copy made); then the hidden main window,
// the test-play link, the view and its map-chip palette. Only a main window
// that cannot be made stops it ("メモリが不足しています！").
//
// The editor's two files, "data\EditConfig.dat" and "data\GValInfo.dat"
// (written into the data folder, made when the project has none), are written
// once per run: when the author's close is confirmed, while every window is
// still up (SaveEditorFilesOnClose), or else at the end. Shut-down writes them
// unless the close did, releases the sounds and the music and removes the
// keyboard hook; then it lets go of the main window and the view, so that a
// later start-up in the same process begins afresh.

#include "common/graphics/Palette.h"
#include "common/project/ProjectFiles.h"
#include "common/sound/MciPlayer.h"
#include "common/sound/MidiStreamDevice.h"
#include "common/sound/OggPlayer.h"
#include "platform/window/WindowSystem.h"

#include <string_view>

// What the editor runs on: the window system, and the sound devices (null: silent).
struct EditorPlatform
{
    platform::WindowSystem* m_pWindows = nullptr;
    OggPlayerFactory* m_pOggFactory = nullptr;
    MidiStreamDevice* m_pMidiDevice = nullptr;
    MciDevice* m_pMciDevice = nullptr;
};

// The palette of "bmp\Palette2.bmp", for the bitmap conversion tool, and
// whether the start-up read it (the tool converts nothing without it).
inline constexpr const char* kConversionPaletteFile = "bmp\\Palette2.bmp";
extern PaletteEntries ConversionPalette;
extern bool ConversionPaletteLoaded;
// The editor's interface sounds, by EditorSound number (editor/stage/EditorSoundSink.h).
extern MciPlayer EditorSounds;

// True when the main window and the view were made. When it fails, nothing
// is saved; the sounds and the music are released.
bool EditorStartup(const EditorPlatform& platform);
// True when the two files were written, at the author's close or now; false
// when they were not (the author ended without them, or they cannot be
// written now: SaveEditorFilesAtEnd).
bool EditorShutdown();

// The author's close, once confirmed: the two files are written now. When one
// cannot be, a box names each with its reason and asks whether to end without
// them (each such file is named in the report log too, whoever writes it). True: the editor may end (written, or given up by the author); false
// (No): it goes on with everything as it was, and the next close tries again.
bool SaveEditorFilesOnClose(platform::WindowHandle owner);
// The author's close of the editor (the stage editor's close box, Esc, a close
// request): a question owned by the window, caption "終了確認", Yes and No, and
// on Yes the two files (SaveEditorFilesOnClose). True: the editor may end.
// The question is "終了しますか？" when nothing would be lost; when the stage
// or the world map in memory holds edits its file has not (a save would
// write other bytes than those made, opened, loaded or saved last), it names
// it: "現在のステージは破棄されます。\n終了しますか？",
// "現在のワールドマップは破棄されます。\n終了しますか？", or, both,
// "現在のステージとワールドマップは破棄されます。\n終了しますか？".
bool ConfirmEditorClose(platform::WindowHandle owner);
// The end without anyone to ask (a termination signal, a failure, a lost
// display): the two files, unless the author's close has dealt with them; each
// one not written is named with its reason on the standard error stream. They
// touch no window, so they can be written when the window system is gone. True
// when they were written (now or at the close).
bool SaveEditorFilesAtEnd();
// For an end at once on another thread while the main thread is held
// (platform/core/TerminationDeadline.h): the main thread publishes the two
// files as they stand now (from the project's load on, until they are dealt
// with), and the end at once writes them as they were last published, unless
// they were dealt with meanwhile (written, or given up by the author); each
// one not written is named with its reason in the report log and on the
// standard error stream. The loop publishes them whenever its queue has run
// dry after a message (RunEditorLoop).
void PublishEditorFiles();
void SaveEditorFilesAtOnce();

// One line of the editor's own on the standard error stream: the program's
// name and the text (CP932, written as UTF-8).
void WriteEditorError(std::string_view text);
