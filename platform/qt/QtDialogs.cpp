#include "platform/qt/QtDialogs.h"

#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>

namespace platform
{

namespace
{

QString Text(std::string_view cp932)
{
    return FromCp932(cp932);
}

// What a box or a file dialog is shown over, centred: the owner's top-level
// window while it is shown, else the active window (the editor the author
// works in, when the owner is the hidden main window); a stale handle gives
// the active window too.
QWidget* OwnerWidget(WindowSystem& system, WindowHandle owner)
{
    for (WindowHandle candidate : {system.TopLevelOf(owner), system.ActiveWindow()})
    {
        auto* window = dynamic_cast<QtWindow*>(system.Resolve(candidate));
        if (window && window->TopLevel() && window->TopLevel()->isVisible())
        {
            return window->TopLevel();
        }
    }
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

// The folder on disk of a stored folder ("" stays the current folder).
QString DiskFolder(std::string_view folder)
{
    if (folder.empty())
    {
        return QDir::currentPath();
    }
    QString path = QString::fromStdString(DiskPath(folder));
    return QDir(path).absolutePath();
}

std::string Stored(const QString& path)
{
    return ToCp932(QDir::cleanPath(path));
}

void SetUp(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(Text(request.m_strTitle));
    dialog.setDirectory(DiskFolder(request.m_strInitialFolder));
    QString filter = ToQtFileFilter(request.m_strFilter);
    if (!filter.isEmpty())
    {
        dialog.setNameFilter(filter);
    }
    std::string extension = request.m_strDefaultExtension;
    if (!extension.empty() && extension.find_first_of(";*") == std::string::npos)
    {
        dialog.setDefaultSuffix(FromCp932(extension));
    }
}

// What a box's text may take of the screen: the widest a line is broken at,
// and room for the icon, the margins, the title and the buttons.
constexpr int kBoxMaxTextWidth = 500;
constexpr int kBoxFrameWidth = 100;
constexpr int kBoxFrameHeight = 160;

// The lines of a paragraph laid out no wider than maxWidth, wrapped as the
// mode says; fits is false when a line is wider all the same (a word wider
// than maxWidth, when wrapped between words only).
QStringList LayOutParagraph(const QString& paragraph, const QFont& font, int maxWidth, QTextOption::WrapMode mode,
                            bool& fits)
{
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    QStringList lines;
    fits = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    {
        line.setLineWidth(maxWidth);
        fits = fits && line.naturalTextWidth() <= maxWidth;
        QString text = paragraph.mid(line.textStart(), line.textLength());
        while (text.endsWith(' '))
        {
            text.chop(1);
        }
        lines << text;
    }
    layout.endLayout();
    if (lines.isEmpty())
    {
        lines << QString();
    }
    return lines;
}

// A box's text fitted to the screen. Qt wraps the text of a box between words
// only, and cuts off a word wider than the box (a long path) where the box
// ends: a paragraph with such a word is broken into lines here, between words
// where they fit and inside the word where it must. A text higher than the
// screen keeps the lines that fit, the last one shown ending with "…". A text
// that fits stays as it is.
QString FitBoxText(const QString& text, const QFont& font, int maxWidth, int maxLines)
{
    QStringList paragraphs = text.split('\n');
    QStringList shown; // every line the box shows
    bool broken = false;
    for (QString& paragraph : paragraphs)
    {
        bool fits = true;
        QStringList lines = LayOutParagraph(paragraph, font, maxWidth, QTextOption::WordWrap, fits);
        if (!fits)
        {
            lines = LayOutParagraph(paragraph, font, maxWidth, QTextOption::WrapAtWordBoundaryOrAnywhere, fits);
            paragraph = lines.join('\n');
            broken = true;
        }
        shown << lines;
    }
    if (text.endsWith('\n'))
    {
        shown.removeLast(); // a line break at the end adds no line
    }
    if (shown.size() <= maxLines)
    {
        return broken ? paragraphs.join('\n') : text;
    }
    shown.erase(shown.begin() + std::max(maxLines, 1), shown.end());
    const QString ellipsis(QChar(0x2026));
    const QFontMetrics metrics(font);
    QString& last = shown.back();
    while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > maxWidth)
    {
        last.chop(last.size() >= 2 && last.back().isLowSurrogate() ? 2 : 1);
    }
    last += ellipsis;
    return shown.join('\n');
}

} // namespace

QString ToQtFileFilter(std::string_view filter)
{
    QStringList entries;
    for (const FileFilter& entry : ParseFileFilter(filter))
    {
        QStringList patterns;
        for (const std::string& pattern : entry.m_Patterns)
        {
            patterns << Text(pattern);
        }
        entries << Text(entry.m_strDescription) + " (" + patterns.join(' ') + ")";
    }
    return entries.join(";;");
}

int QtDialogs::MessageBox(WindowHandle owner, std::string_view text, std::string_view caption, uint32_t type)
{
    QWidget* parent = OwnerWidget(m_System, owner);
    QMessageBox box(parent);
    box.setWindowTitle(Text(caption));
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
    {
        const QRect space = screen->availableGeometry();
        const int maxWidth = std::min(kBoxMaxTextWidth, space.width() / 2) - kBoxFrameWidth;
        const int maxLines = (space.height() - kBoxFrameHeight) / QFontMetrics(box.font()).lineSpacing();
        box.setText(FitBoxText(Text(text), box.font(), std::max(maxWidth, 1), std::max(maxLines, 1)));
    }
    else
    {
        box.setText(Text(text));
    }
    switch (type & kMbIconMask)
    {
    case kMbIconError: box.setIcon(QMessageBox::Critical); break;
    case kMbIconQuestion: box.setIcon(QMessageBox::Question); break;
    case kMbIconWarning: box.setIcon(QMessageBox::Warning); break;
    case kMbIconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (type & kMbButtonMask)
    {
    case kMbOkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case kMbYesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case kMbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    if (type & kMbDefButton2)
    {
        const QMessageBox::StandardButton second =
            (type & kMbButtonMask) == kMbOkCancel ? QMessageBox::Cancel : QMessageBox::No;
        if (QAbstractButton* button = box.button(second))
        {
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
        }
    }
    switch (Run(box))
    {
    case QMessageBox::Ok: return kIdOk;
    case QMessageBox::Yes: return kIdYes;
    case QMessageBox::No: return kIdNo;
    case QMessageBox::Cancel: return kIdCancel;
    default: return DismissedAnswer(type);
    }
}

bool QtDialogs::OpenFile(const FileDialogRequest& request, std::vector<std::string>& paths)
{
    QFileDialog dialog(OwnerWidget(m_System, request.m_hOwner));
    SetUp(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.m_bMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    paths.clear();
    if (Run(dialog) != QDialog::Accepted)
    {
        return false;
    }
    for (const QString& file : dialog.selectedFiles())
    {
        paths.push_back(Stored(file));
    }
    return !paths.empty();
}

bool QtDialogs::SaveFile(const FileDialogRequest& request, std::string& path)
{
    QFileDialog dialog(OwnerWidget(m_System, request.m_hOwner));
    SetUp(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.m_bOverwritePrompt);
    if (!request.m_strInitialName.empty())
    {
        dialog.selectFile(Text(request.m_strInitialName));
    }
    path.clear();
    if (Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    {
        return false;
    }
    path = Stored(dialog.selectedFiles().front());
    return true;
}

bool QtDialogs::BrowseFolder(WindowHandle owner, std::string_view startFolder, std::string_view title,
                             std::string& path)
{
    QFileDialog dialog(OwnerWidget(m_System, owner), Text(title), DiskFolder(startFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    path.clear();
    if (Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    {
        return false;
    }
    path = Stored(dialog.selectedFiles().front());
    return true;
}

void QtDialogs::EndAll()
{
    m_bEnded = true;
    // The innermost first: each returns from its own exec as the stack unwinds.
    for (auto it = m_Open.rbegin(); it != m_Open.rend(); ++it)
    {
        (*it)->done(QDialog::Rejected);
    }
}

int QtDialogs::Run(QDialog& dialog)
{
    // Qt's exec is a loop of its own, inside the handler that asked: the end
    // of the modal runs closes it as cancelled before any window goes.
    WindowSystem::ModalRun run(m_System, [&dialog] { dialog.done(QDialog::Rejected); });
    // The editor's windows take no input while it is up, as below every modal run.
    WindowSystem::InputBlock block(m_System);
    if (m_bEnded || run.Ended())
    {
        return QDialog::Rejected;
    }
    m_Open.push_back(&dialog);
    const int result = dialog.exec();
    m_Open.erase(std::find(m_Open.begin(), m_Open.end(), &dialog));
    return run.Ended() ? static_cast<int>(QDialog::Rejected) : result;
}

} // namespace platform
