#include "helpsystem.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// Pages the viewer makes up itself: a topic or context the file lacks, or a
// help file that cannot be read.
const QString kOwnScheme = QStringLiteral("zentuhelp");

// The page shown in place of every topic when the help file cannot be read.
QUrl unreadablePage()
{
    return QUrl(kOwnScheme + QStringLiteral(":unreadable"));
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString ownPage(const QString &title, const QString &message)
{
    return QStringLiteral("<html><head><title>%1</title></head><body>"
                          "<h2>%1</h2><p>%2</p></body></html>")
        .arg(escaped(title), message);
}

} // namespace

// ------------------------------------------------------------ HelpBrowser

// Reads pages, style sheets and pictures out of the help file.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    HelpBrowser(QHelpEngine *engine, const QString &engineError, QWidget *parent)
        : QTextBrowser(parent)
        , m_engine(engine)
        , m_engineError(engineError)
    {
        setObjectName(QStringLiteral("HelpBrowser"));
        // Links are followed here, so that relative links inside the help
        // file stay inside it and web links go to the web browser.
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::follow);
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (url.scheme() == QLatin1String("qthelp")) {
            const QByteArray data =
                m_engine ? m_engine->fileData(url.adjusted(QUrl::RemoveFragment)) : QByteArray();
            if (data.isEmpty() && type == QTextDocument::HtmlResource)
                return missingTopicPage(url);
            return data;
        }
        if (url.scheme() == kOwnScheme)
            return ownSchemePage(url);
        return QTextBrowser::loadResource(type, url);
    }

private:
    void follow(const QUrl &link)
    {
        const QUrl url = link.isRelative() ? source().resolved(link) : link;
        if (url.scheme() == QLatin1String("qthelp") || url.scheme() == kOwnScheme)
            setSource(url);
        else
            QDesktopServices::openUrl(url);
    }

    QString missingTopicPage(const QUrl &url) const
    {
        if (!m_engine)
            return helpFileUnreadablePage();
        return ownPage(QStringLiteral("Seite nicht gefunden"),
                       QStringLiteral("Die Seite \u201E%1\u201C ist in der Hilfedatei nicht enthalten.")
                           .arg(escaped(url.fileName())));
    }

    QString helpFileUnreadablePage() const
    {
        return ownPage(QStringLiteral("Hilfe nicht lesbar"),
                       QStringLiteral("Die Hilfedatei konnte nicht gelesen werden.<br>%1")
                           .arg(escaped(m_engineError)));
    }

    QString ownSchemePage(const QUrl &url) const
    {
        if (!m_engine)
            return helpFileUnreadablePage();
        if (url.path() == QLatin1String("context")) {
            return ownPage(QStringLiteral("Hilfethema nicht gefunden"),
                           QStringLiteral("Zur Hilfekontextnummer %1 gibt es in der Hilfedatei keine Seite.")
                               .arg(escaped(url.query())));
        }
        return helpFileUnreadablePage();
    }

    QHelpEngine *m_engine;
    QString m_engineError;
};

// ------------------------------------------------------------- HelpWindow

class HelpWindow : public QMainWindow
{
    Q_OBJECT

public:
    HelpWindow(QHelpEngine *engine, const QString &engineError, const QUrl &home)
        : QMainWindow(nullptr)
        , m_engine(engine)
        , m_home(home)
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setWindowTitle(QStringLiteral("Zentu \u2013 Hilfe"));
        // A help window never keeps the program running, and it belongs to
        // no other window: closing the window that asked for it leaves it open.
        setAttribute(Qt::WA_QuitOnClose, false);
        resize(960, 680);
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(0, 0), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }

        m_browser = new HelpBrowser(engine, engineError, this);

        auto *tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("HelpTabs"));
        if (engine)
            buildNavigation(tabs);

        auto *splitter = new QSplitter(Qt::Horizontal, this);
        splitter->addWidget(tabs);
        splitter->addWidget(m_browser);
        splitter->setStretchFactor(0, 0);
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({280, 680});
        if (!engine)
            tabs->hide();
        setCentralWidget(splitter);

        buildToolBar();
    }

    HelpBrowser *browser() const { return m_browser; }

private:
    void buildToolBar()
    {
        QToolBar *bar = addToolBar(QStringLiteral("Navigation"));
        bar->setObjectName(QStringLiteral("HelpToolBar"));
        bar->setMovable(false);
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

        QAction *back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                       QStringLiteral("Zur\u00FCck"));
        back->setObjectName(QStringLiteral("actionBack"));
        back->setShortcut(QKeySequence::Back);
        back->setEnabled(false);
        connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
        connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);

        QAction *forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                          QStringLiteral("Vorw\u00E4rts"));
        forward->setObjectName(QStringLiteral("actionForward"));
        forward->setShortcut(QKeySequence::Forward);
        forward->setEnabled(false);
        connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
        connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

        QAction *home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                       QStringLiteral("Startseite"));
        home->setObjectName(QStringLiteral("actionHome"));
        connect(home, &QAction::triggered, this, [this] { m_browser->setSource(m_home); });
    }

    void buildNavigation(QTabWidget *tabs)
    {
        // Contents, kept in step with the page shown.
        QHelpContentWidget *contents = m_engine->contentWidget();
        contents->setObjectName(QStringLiteral("HelpContents"));
        contents->setHeaderHidden(true);
        connect(contents, &QHelpContentWidget::linkActivated, m_browser, [this](const QUrl &url) { m_browser->setSource(url); });
        connect(m_browser, &QTextBrowser::sourceChanged, contents, [contents](const QUrl &url) {
            const QModelIndex index = contents->indexOf(url.adjusted(QUrl::RemoveFragment));
            if (index.isValid())
                contents->setCurrentIndex(index);
        });
        // The tree is built in the background and may arrive after the page.
        connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, contents,
                [this, contents] {
                    contents->expandToDepth(0);
                    const QModelIndex index =
                        contents->indexOf(m_browser->source().adjusted(QUrl::RemoveFragment));
                    if (index.isValid())
                        contents->setCurrentIndex(index);
                });
        tabs->addTab(contents, QStringLiteral("&Inhalt"));

        // Index with a filter line.
        auto *indexPage = new QWidget(tabs);
        auto *indexLayout = new QVBoxLayout(indexPage);
        auto *indexLabel = new QLabel(QStringLiteral("&Suchbegriff:"), indexPage);
        auto *filter = new QLineEdit(indexPage);
        filter->setObjectName(QStringLiteral("HelpIndexFilter"));
        filter->setClearButtonEnabled(true);
        indexLabel->setBuddy(filter);
        QHelpIndexWidget *index = m_engine->indexWidget();
        index->setObjectName(QStringLiteral("HelpIndex"));
        indexLayout->addWidget(indexLabel);
        indexLayout->addWidget(filter);
        indexLayout->addWidget(index);
        connect(filter, &QLineEdit::textChanged, index,
                [index](const QString &text) { index->filterIndices(text); });
        connect(filter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
        connect(index, &QHelpIndexWidget::documentActivated, m_browser,
                [this](const QHelpLink &document) { m_browser->setSource(document.url); });
        connect(index, &QHelpIndexWidget::documentsActivated, m_browser,
                [this](const QList<QHelpLink> &documents) {
                    if (!documents.isEmpty())
                        m_browser->setSource(documents.first().url);
                });
        tabs->addTab(indexPage, QStringLiteral("I&ndex"));

        // Full-text search over an index built in the background.
        QHelpSearchEngine *search = m_engine->searchEngine();
        auto *searchPage = new QWidget(tabs);
        auto *searchLayout = new QVBoxLayout(searchPage);
        QHelpSearchQueryWidget *query = search->queryWidget();
        query->setObjectName(QStringLiteral("HelpSearchQuery"));
        QHelpSearchResultWidget *results = search->resultWidget();
        results->setObjectName(QStringLiteral("HelpSearchResults"));
        // Searching waits for the index, which is built right below.
        auto *indexing = new QLabel(QStringLiteral("Der Suchindex wird erstellt \u2026"), searchPage);
        indexing->setObjectName(QStringLiteral("HelpIndexing"));
        query->setEnabled(false);
        searchLayout->addWidget(query);
        searchLayout->addWidget(indexing);
        searchLayout->addWidget(results, 1);
        connect(query, &QHelpSearchQueryWidget::search, search,
                [search, query] { search->search(query->searchInput()); });
        connect(results, &QHelpSearchResultWidget::requestShowLink, m_browser,
                [this](const QUrl &url) { m_browser->setSource(url); });
        connect(search, &QHelpSearchEngine::indexingStarted, indexing, [indexing, query] {
            indexing->show();
            query->setEnabled(false);
        });
        connect(search, &QHelpSearchEngine::indexingFinished, indexing, [indexing, query] {
            indexing->hide();
            query->setEnabled(true);
        });
        tabs->addTab(searchPage, QStringLiteral("&Suche"));

        // Switching to the index or the search puts the cursor in its line.
        connect(tabs, &QTabWidget::currentChanged, this, [tabs, indexPage, filter, searchPage, query] {
            if (tabs->currentWidget() == indexPage)
                filter->setFocus();
            else if (tabs->currentWidget() == searchPage)
                query->setFocus();
        });

        // The collection is new in every run, so its search index is too.
        search->reindexDocumentation();
    }

    QHelpEngine *m_engine;
    QUrl m_home;
    HelpBrowser *m_browser = nullptr;
};

// ------------------------------------------------------------- HelpSystem

HelpSystem::HelpSystem(const QString &qchFile, QObject *parent)
    : QObject(parent)
    , m_qchFile(qchFile)
{
}

HelpSystem::~HelpSystem()
{
    // The window shows widgets of the engine, and the engine keeps its
    // collection in the temporary folder: tear down in that order.
    delete m_window.data();
    m_translator.reset();
    m_engine.reset();
    m_tempDir.reset();
}

QString HelpSystem::startPage()
{
    return QStringLiteral("Allgemein.htm");
}

bool HelpSystem::ensureEngine()
{
    if (m_engineTried)
        return m_engine != nullptr;
    m_engineTried = true;

    m_tempDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zentu-help-XXXXXX"));
    if (!m_tempDir->isValid()) {
        m_engineError = m_tempDir->errorString();
        return false;
    }

    auto engine = std::make_unique<QHelpEngine>(m_tempDir->filePath(QStringLiteral("zentu.qhc")));
    // A new collection is empty and read-only by default; read-only refuses
    // to register the help file.
    engine->setReadOnly(false);
    if (!engine->setupData()) {
        m_engineError = engine->error();
        return false;
    }
    m_namespace = QHelpEngineCore::namespaceName(m_qchFile);
    if (m_namespace.isEmpty() || !engine->registerDocumentation(m_qchFile)) {
        m_engineError = engine->error();
        if (m_engineError.isEmpty())
            m_engineError = QDir::toNativeSeparators(m_qchFile);
        return false;
    }

    const QList<QUrl> files = engine->files(m_namespace, QString());
    for (const QUrl &url : files) {
        // qthelp://namespace/folder/path: keep the path below the folder.
        const QString path = url.path();
        const int slash = path.indexOf(QLatin1Char('/'), 1);
        if (m_virtualFolder.isEmpty() && slash > 0)
            m_virtualFolder = path.mid(1, slash - 1);
        m_files.insert(path.mid(slash + 1).toLower(), url);
    }
    m_engine = std::move(engine);
    return true;
}

QUrl HelpSystem::urlForTopic(const QString &topic) const
{
    const QString name = topic.isEmpty() ? startPage() : topic;
    const QUrl relative(name);
    QString key = relative.path().toLower();
    while (key.startsWith(QLatin1Char('/')))
        key.remove(0, 1);
    // Topic names are matched as the original help matched them: without
    // regard to letter case.
    QUrl url = m_files.value(key);
    if (!url.isValid()) {
        url.setScheme(QStringLiteral("qthelp"));
        url.setAuthority(m_namespace);
        url.setPath(QLatin1Char('/') + m_virtualFolder + QLatin1Char('/') + relative.path());
    }
    if (relative.hasFragment())
        url.setFragment(relative.fragment());
    return url;
}

void HelpSystem::ensureWindow()
{
    if (m_window)
        return;
    // The help widgets of Qt bring their own texts; the program speaks German.
    if (!m_translator) {
        m_translator = std::make_unique<QTranslator>();
        if (m_translator->load(QStringLiteral("qt_help_de"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(m_translator.get());
    }
    const QUrl home = m_engine ? urlForTopic(QString()) : unreadablePage();
    m_window = new HelpWindow(m_engine.get(), m_engineError, home);
}

void HelpSystem::present(const QUrl &url)
{
    ensureWindow();
    m_window->browser()->setSource(url);
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void HelpSystem::showTopic(const QString &topic)
{
    present(ensureEngine() ? urlForTopic(topic) : unreadablePage());
}

void HelpSystem::showContext(int contextId)
{
    if (!ensureEngine()) {
        present(unreadablePage());
        return;
    }
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(QString::number(contextId));
    if (!links.isEmpty()) {
        present(links.first().url);
        return;
    }
    QUrl missing;
    missing.setScheme(kOwnScheme);
    missing.setPath(QStringLiteral("context"));
    missing.setQuery(QString::number(contextId));
    present(missing);
}

void HelpSystem::closeAll()
{
    if (m_window)
        m_window->close();
}

QWidget *HelpSystem::window() const
{
    return m_window.data();
}

QUrl HelpSystem::currentUrl() const
{
    return m_window ? m_window->browser()->source() : QUrl();
}

QString HelpSystem::collectionFile() const
{
    return m_engine ? m_engine->collectionFile() : QString();
}

#include "helpsystem.moc"
