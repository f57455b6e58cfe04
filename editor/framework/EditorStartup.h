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
// The editor's two files of its end (EditorEndFiles.h): shut-down writes them
// unless the author's close did, releases the sounds and the music and removes
// the keyboard hook; then it lets go of the main window and the view, so that
// a later start-up in the same process begins afresh.

#include "common/graphics/Palette.h"
#include "common/project/ProjectFiles.h"
#include "common/sound/MciPlayer.h"
#include "common/sound/MidiStreamDevice.h"
#include "common/sound/OggPlayer.h"
#include "editor/framework/EditorEndFiles.h"
#include "platform/window/WindowSystem.h"

#include <functional>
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
// is saved; the sounds and the music are released. projectFound, when given,
// runs once the stage editor window has loaded its bitmaps, which shows the
// current folder to be a project (without them the editor ends), before the
// main loop can start any write of the author's.
bool EditorStartup(const EditorPlatform& platform, const std::function<void()>& projectFound = nullptr);
// True when the two files were written, at the author's close or now; false
// when they were not (the author ended without them, or they cannot be
// written now: SaveEditorFilesAtEnd).
bool EditorShutdown();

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
