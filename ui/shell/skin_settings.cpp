/*
 * Applies skins: a skin file is a Qt style sheet that TSkinEngine installs on the application,
 * also picking a grid colour out of it. The settings store keeps the skin's folder, its file name
 * and a flag that skinning is on; applyStored and store read and write these three together. The
 * dialog lists a folder's skin files with a picture of each, and finish either activates and
 * stores the accepted choice or falls back to the stored skin.
 */
#include "shell/skin_settings.h"

#include "app_info_xml.h"
#include "shell/help_viewer.h"
#include "shell/resource_paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr const char* kSkinExtension = "skn";

QString folderOf(TAppInfoXML* store) {
    const QString stored = store != nullptr ? QString::fromStdString(store->skinPath()) : QString();
    // An empty stored path means the shipped default folder; the result is empty when no such
    // folder exists.
    return resolveProgramRelative(stored.isEmpty()
                                      ? QString::fromLatin1(TfrmSkinSettings::kDefaultFolder)
                                      : stored);
}

} // namespace

TSkinEngine& TSkinEngine::instance() {
    static TSkinEngine engine;
    return engine;
}

bool TSkinEngine::activate(const QString& file) {
    QFile f(file);
    // A file that cannot be read also removes the skin in effect, so the old skin does not stay on
    // after a failed switch.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        deactivate();
        return false;
    }
    const QString sheet = QString::fromUtf8(f.readAll());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("grid-background:\\s*(#[0-9A-Fa-f]{6})")).match(sheet);
    m_gridColor = m.hasMatch() ? QColor(m.captured(1)) : QColor();
    // Without a QApplication the sheet is not installed, yet the skin still counts as active.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(sheet);
    m_active = true;
    m_file = file;
    return true;
}

void TSkinEngine::deactivate() {
    // The sheet is cleared only when a skin was active, so a sheet set elsewhere stays when
    // nothing was skinned.
    if (m_active)
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            app->setStyleSheet(QString());
    m_active = false;
    m_file.clear();
    m_gridColor = QColor();
}

QColor TSkinEngine::gridColor() const {
    if (m_active && m_gridColor.isValid())
        return m_gridColor;
    // Unskinned, or with a skin lacking the colour, the palette's button colour is used.
    return QApplication::palette().color(QPalette::Button);
}

QString TSkinEngine::storedFile(TAppInfoXML* store) {
    // No store or no skin name gives an empty path, as does a missing skins folder.
    if (store == nullptr || store->skinName().empty())
        return {};
    const QString folder = folderOf(store);
    return folder.isEmpty() ? QString()
                            : folder + QLatin1Char('/') + QString::fromStdString(store->skinName());
}

bool TSkinEngine::applyStored(TAppInfoXML* store) {
    const QString file = storedFile(store);
    // All conditions must hold; activate comes last, so a missing file is never opened.
    if (store != nullptr && store->hasSkinned() && !file.isEmpty() && QFileInfo(file).isFile() &&
        activate(file))
        return true;
    deactivate();
    // The flag is cleared so the next start does not retry the broken skin; a failing write is
    // ignored so startup goes on.
    if (store != nullptr && store->hasSkinned()) {
        try {
            store->setHasSkinned(false);
        } catch (const std::exception&) {
        }
    }
    return false;
}

void TSkinEngine::unskin(TAppInfoXML* store) {
    deactivate();
    if (store == nullptr)
        return;
    // Resets to the shipped folder with no name, the same fallback folderOf uses.
    store->setSkinPath(TfrmSkinSettings::kDefaultFolder);
    store->setSkinName("");
    store->setHasSkinned(false);
}

void TSkinEngine::store(TAppInfoXML* store, const QString& file) {
    if (store == nullptr)
        return;
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    // The shipped folder stays relative to the program, so the setting survives a move.
    const QString shipped = resolveProgramRelative(QString::fromLatin1(TfrmSkinSettings::kDefaultFolder));
    store->setSkinPath(folder == shipped ? std::string(TfrmSkinSettings::kDefaultFolder)
                                         : (folder + QLatin1Char('/')).toStdString());
    store->setSkinName(info.fileName().toStdString());
    store->setHasSkinned(true);
}

// ---------------------------------------------------------------------------------

TfrmSkinSettings::TfrmSkinSettings(TAppInfoXML* store, QWidget* parent)
    : QDialog(parent), m_store(store) {
    // Starts on the stored folder with the stored skin selected; changing the selection only
    // updates the preview, and finish applies the result.
    setObjectName(QStringLiteral("TfrmSkinSettings"));
    setWindowTitle(tr("Select Skin"));
    setProperty(kHelpTopicProperty, HelpTopic::Skins);
    auto* column = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QAction* other = menu->addMenu(tr("&Skins"))->addAction(tr("Other skins..."));
    other->setObjectName(QStringLiteral("actOtherSkins"));
    column->setMenuBar(menu);

    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("skinList"));
    m_list->setMinimumWidth(260);
    column->addWidget(m_list);
    column->addWidget(new QLabel(tr("You may use the up/down arrow keys to change skins. "), this));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("skinName"));
    column->addWidget(m_name);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("skinPreview"));
    m_preview->setFixedSize(320, 220);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    column->addWidget(m_preview, 0, Qt::AlignHCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    column->addWidget(buttons);

    connect(m_list, &QComboBox::currentIndexChanged, this, &TfrmSkinSettings::showPreview);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { THelpViewer::instance().showTopic(HelpTopic::Skins); });
    connect(other, &QAction::triggered, this, &TfrmSkinSettings::otherSkins);

    loadFolder(folderOf(store), store != nullptr ? QString::fromStdString(store->skinName()) : QString());
}

void TfrmSkinSettings::loadFolder(const QString& folder, const QString& current) {
    m_folder = folder;
    // The blocker keeps clear and setCurrentIndex from calling showPreview midway; it is called
    // once at the end.
    QSignalBlocker quiet(m_list);
    m_list->clear();
    if (!folder.isEmpty()) {
        QStringList names = QDir(folder).entryList({QStringLiteral("*.") + QLatin1String(kSkinExtension)},
                                                   QDir::Files, QDir::Name | QDir::IgnoreCase);
        m_list->addItems(names);
    }
    const int at = m_list->findText(current);
    // The wanted skin if listed, else the first one, else no selection for an empty folder.
    m_list->setCurrentIndex(at >= 0 ? at : (m_list->count() > 0 ? 0 : -1));
    showPreview();
}

QStringList TfrmSkinSettings::skinNames() const {
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        names << m_list->itemText(i);
    return names;
}

void TfrmSkinSettings::selectSkin(const QString& name) {
    const int at = m_list->findText(name);
    if (at >= 0)
        m_list->setCurrentIndex(at);
}

QString TfrmSkinSettings::selectedFile() const {
    if (m_list->currentIndex() < 0)
        return {};
    // Built from the dialog's current folder, which otherSkins may have moved away from the
    // store's.
    return m_folder + QLatin1Char('/') + m_list->currentText();
}

void TfrmSkinSettings::showPreview() {
    const QString file = selectedFile();
    const QFileInfo info(file);
    m_name->setText(info.completeBaseName());
    // The preview is the jpg with the skin's base name in the same folder: "blue.skn" looks for
    // "blue.jpg".
    const QString jpg = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                        QStringLiteral(".jpg");
    QPixmap picture;
    // The 4-pixel margin keeps the picture inside the label's frame.
    if (!file.isEmpty() && picture.load(jpg))
        m_preview->setPixmap(picture.scaled(m_preview->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation));
    else
        m_preview->setText(file.isEmpty() ? tr("(no skins in this folder)") : tr("(no preview)"));
}

void TfrmSkinSettings::otherSkins() {
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Other skins"), m_folder, tr("All files (*.skn)"));
    // Cancelling the file dialog leaves the list unchanged.
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    // The list switches to the chosen file's folder with that file selected.
    loadFolder(info.absolutePath(), info.fileName());
}

void TfrmSkinSettings::finish(int result) {
    // An accepted choice is stored only after it activates; cancel, no selection or a failed
    // activation restores whatever the store names.
    if (result == QDialog::Accepted && !selectedFile().isEmpty() &&
        TSkinEngine::instance().activate(selectedFile())) {
        TSkinEngine::store(m_store, selectedFile());
        return;
    }
    TSkinEngine::instance().applyStored(m_store);
}
