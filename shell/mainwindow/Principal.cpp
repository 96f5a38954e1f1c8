#include "Principal.h"
#include "KyConnect.h"

#include "Calendario.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyControls.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyLogThreading.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KySysUtils.h"
#include "OsDesktop.h"
#include "OsProcess.h"
#include "uBase.h"
#include "uConfigLocal.h"
#include "uErro.h"
#include "uParametro.h"
#include "uMarcas.h"
#include "ResourceStrings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

TFPrincipal* FPrincipal = nullptr;

TIniciarPrograma TFPrincipal::IniciarPrograma = [](const QString& program, const QStringList& arguments) {
    return osStartDetachedProgram(program, arguments);
};

namespace {

TMenuPrincipal& menuPrincipal()
{
    static TMenuPrincipal menu;
    return menu;
}

TExecutarLogin& loginPrincipal()
{
    static TExecutarLogin login;
    return login;
}

const QString SAjudaNaoDisponivel = QStringLiteral("Ajuda não disponível.");

// The keypad's decimal key types a comma in every window of the program, whatever the keyboard
// layout makes of it.
class TTratarTeclaDecimal : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::KeypadModifier) || (key->key() != Qt::Key_Period && key->key() != Qt::Key_Comma))
            return false;
        QKeyEvent comma(key->type(), Qt::Key_Comma, key->modifiers() & ~Qt::KeypadModifier, QStringLiteral(","),
                        key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(watched, &comma);
        key->setAccepted(comma.isAccepted());
        return true;
    }
};

// ---- The pictures of the window ----

// The operator's logo (400 x 202): a coach on the road under the name.
QPixmap logoOperador()
{
    QPixmap pm(400, 202);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(CorMarca);
    QPainterPath onibus;
    onibus.addRoundedRect(QRectF(110, 34, 180, 62), 14, 14);
    p.drawPath(onibus);
    p.setBrush(Qt::white);
    for (int i = 0; i < 5; ++i)
        p.drawRoundedRect(QRectF(124 + i * 32, 44, 24, 20), 3, 3);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(150, 98), 11, 11);
    p.drawEllipse(QPointF(250, 98), 11, 11);
    p.setBrush(CorDestaque);
    p.drawRect(QRectF(60, 114, 280, 6));
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(CorMarca);
    p.drawText(QRect(0, 124, 400, 48), Qt::AlignCenter, QStringLiteral("ZoriDiruvi"));
    f.setPixelSize(15);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(0, 170, 400, 24), Qt::AlignCenter, QStringLiteral("Transporte rodoviário de passageiros"));
    return pm;
}

// The maker's logo (73 x 38).
QPixmap logoFabricante()
{
    QPixmap pm(73, 38);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(CorDestaque);
    p.drawRoundedRect(QRectF(2, 6, 26, 26), 5, 5);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(2, 6, 26, 26), Qt::AlignCenter, QStringLiteral("T"));
    // The name in the largest size that fits beside the mark.
    const QString nome = QStringLiteral("Tramela");
    const QRect lugar(31, 0, 42, 38);
    AjustarFonteNome(f, nome, lugar.width(), 12, 7);
    p.setFont(f);
    p.setPen(QColor(80, 80, 80));
    p.drawText(lugar, Qt::AlignVCenter | Qt::AlignLeft, nome);
    return pm;
}

// One of the two pictures of the decoration strip (two pixels high).
QPixmap faixa(int largura, const QColor& de, const QColor& ate)
{
    QPixmap pm(largura, 2);
    QPainter p(&pm);
    QLinearGradient g(0, 0, largura, 0);
    g.setColorAt(0, de);
    g.setColorAt(1, ate);
    p.fillRect(pm.rect(), g);
    return pm;
}

// The icon list (32 x 32): the shortcut entries use indices 1, 2, 3, 11 and 12.
QList<QIcon> iconesAtalhos()
{
    struct Desenho {
        QColor cor;
        QString texto;
    };
    const QList<Desenho> desenhos = {
        {QColor(120, 120, 120), QStringLiteral("?")}, // 0
        {CorMarca, QStringLiteral("CT+")},            // 1 vehicle in transit, entry
        {QColor(0, 128, 96), QStringLiteral("CT")},   // 2 vehicle in transit, query
        {QColor(128, 64, 160), QStringLiteral("H")},  // 3 schedules
        {QColor(160, 96, 0), QStringLiteral("4")},
        {QColor(96, 96, 160), QStringLiteral("5")},
        {QColor(96, 160, 96), QStringLiteral("6")},
        {QColor(160, 96, 96), QStringLiteral("7")},
        {QColor(96, 128, 128), QStringLiteral("8")},
        {QColor(128, 128, 96), QStringLiteral("9")},
        {QColor(128, 96, 128), QStringLiteral("10")},
        {QColor(192, 32, 32), QStringLiteral("BPe")}, // 11 BP-e in contingency
        {CorDestaque, QStringLiteral("HE")},          // 12 schedules of parcels
    };
    QList<QIcon> icones;
    for (const Desenho& d : desenhos) {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(d.cor);
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
        QFont f(QStringLiteral("Sans Serif"));
        f.setPixelSize(d.texto.size() > 2 ? 10 : 14);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, d.texto);
        p.end();
        icones << QIcon(pm);
    }
    return icones;
}

QLabel* imagem(QWidget* parent, const QString& nome, const QPixmap& pm)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setPixmap(pm);
    l->setFixedSize(pm.size());
    l->setAlignment(Qt::AlignCenter);
    return l;
}

template <typename T>
T* painel(QWidget* parent, const QString& nome, int largura, const QString& hint, const QString& caption = QString())
{
    auto* p = new T(parent);
    p->setObjectName(nome);
    p->setFixedWidth(largura);
    p->setToolTip(hint);
    p->setCaption(caption);
    p->setColor(Qt::white);
    return p;
}

QString textoSeccionamento()
{
    TKySession& s = GetSession();
    return s.GetAsString(QStringLiteral("Seccionamento_Codigo")) + QStringLiteral(" :: ")
           + s.GetAsString(QStringLiteral("Seccionamento_Nome"));
}

} // namespace

void RegistrarMenuPrincipal(TMenuPrincipal menu)
{
    menuPrincipal() = std::move(menu);
}

void RegistrarLogin(TExecutarLogin login)
{
    loginPrincipal() = std::move(login);
}

// ---- Creation ----

TFPrincipal::TFPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FPrincipal"));
    setWindowTitle(QStringLiteral("Tramela ZoriDiruvi"));
    // A single border with only the close button; the window is freed when it closes.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    criarComponentes();

    TimerDataHora.setObjectName(QStringLiteral("TimerDataHora"));
    connect(&TimerDataHora, &QTimer::timeout, this, [this] { TimerDataHoraTimer(&TimerDataHora); });
    TmrLoadMenu.setObjectName(QStringLiteral("TmrLoadMenu"));
    TmrLoadMenu.setInterval(100);
    connect(&TmrLoadMenu, &QTimer::timeout, this, &TFPrincipal::TmrLoadMenuTimer);

    if (menuPrincipal().Montar)
        menuPrincipal().Montar(*this);

    // The panels follow the session and the connections from now on, the login's values included.
    FPrincipal = this;
    if (DM) {
        FEventos.Ligar(DM, &TDM::OnMostraBaseDados, [] {
            if (FPrincipal)
                FPrincipal->MostraBaseDados();
        });
        FEventos.Ligar(DM, &TDM::OnSessaoAlterada, [](const QString& name) {
            if (FPrincipal)
                FPrincipal->SessaoAlterada(name);
        });
    }
    if (TErro* erro = TErro::Instancia()) {
        FEventos.Ligar(erro->PodeCadastrarTraducaoFK, [] {
            QAction* item = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mniCadTraducaoFK")) : nullptr;
            return item && item->isVisible() && item->isEnabled();
        });
    }
}

TFPrincipal::~TFPrincipal()
{
    TimerDataHora.stop();
    TmrLoadMenu.stop();
    if (FPrincipal == this)
        FPrincipal = nullptr;
    if (m_teclaDecimal && qApp)
        qApp->removeEventFilter(m_teclaDecimal.get());
}

void TFPrincipal::criarComponentes()
{
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    setAutoFillBackground(true);

    Menu = menuBar();
    Menu->setObjectName(QStringLiteral("Menu"));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlFundo"));
    central->setAutoFillBackground(true);
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    Bevel = new QFrame(central);
    Bevel->setObjectName(QStringLiteral("Bevel"));
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setFixedHeight(1);
    coluna->addWidget(Bevel);

    pnlMeio = new QFrame(central);
    pnlMeio->setObjectName(QStringLiteral("pnlMeio"));
    pnlMeio->setAutoFillBackground(true);
    auto* meio = new QHBoxLayout(pnlMeio);
    meio->setContentsMargins(0, 0, 0, 0);
    meio->setSpacing(0);
    ListView = new QListWidget(pnlMeio);
    ListView->setObjectName(QStringLiteral("ListView"));
    imgIcones = iconesAtalhos();
    ListView->setViewMode(QListView::IconMode);
    ListView->setIconSize(QSize(32, 32));
    ListView->setMovement(QListView::Static);
    ListView->setResizeMode(QListView::Adjust);
    ListView->setWordWrap(true);
    ListView->setGridSize(QSize(96, 64));
    ListView->installEventFilter(this);
    KyConnect(ListView, &QListWidget::itemClicked, this, [this] { ListViewClick(ListView); });
    auto* margemLista = new QVBoxLayout;
    margemLista->setContentsMargins(5, 10, 0, 10);
    margemLista->addWidget(ListView);
    meio->addLayout(margemLista, 1);
    ImgLogoDorvale = imagem(pnlMeio, QStringLiteral("ImgLogoDorvale"), logoOperador());
    meio->addWidget(ImgLogoDorvale, 0, Qt::AlignCenter);
    meio->addSpacing(10);
    coluna->addWidget(pnlMeio, 1);

    pnlDecoracao = new QFrame(central);
    pnlDecoracao->setObjectName(QStringLiteral("pnlDecoracao"));
    pnlDecoracao->setFixedHeight(2);
    auto* decoracao = new QHBoxLayout(pnlDecoracao);
    decoracao->setContentsMargins(0, 0, 0, 0);
    decoracao->setSpacing(0);
    decoracao->addWidget(
        imagem(pnlDecoracao, QStringLiteral("imgDecoracaoEsquerda"), faixa(201, CorDestaque, CorMarca)));
    decoracao->addStretch(1);
    decoracao->addWidget(
        imagem(pnlDecoracao, QStringLiteral("imgDecoracaoDireita"), faixa(696, CorMarca, CorDestaque)));
    coluna->addWidget(pnlDecoracao);

    pnlBottom = new QFrame(central);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(40);
    pnlBottom->setAutoFillBackground(true);
    auto* barra = new QHBoxLayout(pnlBottom);
    barra->setContentsMargins(10, 1, 0, 1);
    barra->setSpacing(0);
    ImgLogoTessar = imagem(pnlBottom, QStringLiteral("ImgLogoTessar"), logoFabricante());
    barra->addWidget(ImgLogoTessar);
    barra->addStretch(1);
    pnlNomeModulo = painel<TKyPanel>(pnlBottom, QStringLiteral("pnlNomeModulo"), 83,
                                     QStringLiteral("Módulo em execução"), QStringLiteral("ZoriDiruvi"));
    pnlSeccionamento =
        painel<TKyLinkPanel>(pnlBottom, QStringLiteral("pnlSeccionamento"), 30, QStringLiteral("Setor de trabalho"));
    pnlUsuario = painel<TKyPanel>(pnlBottom, QStringLiteral("pnlUsuario"), 100, QStringLiteral("Usuário"));
    pnlBancoDados =
        painel<TKyPanel>(pnlBottom, QStringLiteral("pnlBancoDados"), 150, QStringLiteral("Banco de dados principal"));
    pnlData = painel<TKyLinkPanel>(pnlBottom, QStringLiteral("pnlData"), 90, QStringLiteral("Data atual"));
    pnlHora = painel<TKyPanel>(pnlBottom, QStringLiteral("pnlHora"), 50, QStringLiteral("Hora atual"));
    for (TKyLinkPanel* link : {pnlSeccionamento, pnlData}) {
        link->setNormalColor(Qt::white);
        link->setHotColor(Qt::white);
    }
    resetarSeccionamento();
    {
        QFont f = pnlData->NormalFont();
        f.setUnderline(false);
        f.setBold(false);
        f.setItalic(false);
        pnlData->setNormalFont(f);
        pnlData->setNormalFontColor(palette().color(QPalette::WindowText));
        f.setUnderline(true);
        pnlData->setHotFont(f);
        pnlData->setHotFontColor(Qt::blue);
    }
    pnlSeccionamento->OnClick = [this](QObject* sender) { pnlSeccionamentoClick(sender); };
    pnlData->OnClick = [this](QObject* sender) { pnlDataClick(sender); };
    for (QWidget* w :
         std::initializer_list<QWidget*>{pnlNomeModulo, pnlSeccionamento, pnlUsuario, pnlBancoDados, pnlData, pnlHora})
        barra->addWidget(w);
    coluna->addWidget(pnlBottom);

    setCentralWidget(central);
}

TFPrincipal* TFPrincipal::Criar()
{
    auto* janela = new TFPrincipal;
    try {
        janela->FormCreate();
    } catch (const EAbort&) {
        delete janela;
        return nullptr;
    } catch (const std::exception& e) {
        delete janela;
        // No event loop runs after a failed creation: the error is shown now.
        if (TErro* erro = TErro::Instancia())
            erro->TratarErro(e);
        else if (const auto* ex = dynamic_cast<const Exception*>(&e))
            ErrorMsg(ex->message());
        else
            ErrorMsg(QString::fromUtf8(e.what()));
        return nullptr;
    }
    return janela;
}

void TFPrincipal::FormCreate()
{
    TimerDataHora.setInterval(60000);
    TimerDataHora.start();
    GetSession().SetAsString(QStringLiteral("Sistema_Nome"), ProgramTitle());

    FEventos.Ligar(ApplicationOnHelp, [this](int command, const Variant& data, bool& callHelp) {
        return TratarAjuda(command, data, callHelp);
    });
    if (!m_teclaDecimal && qApp) {
        m_teclaDecimal = std::make_unique<TTratarTeclaDecimal>();
        qApp->installEventFilter(m_teclaDecimal.get());
    }

    // A step that fails is reported and the creation goes on: the login must run whatever a
    // parameter or a setting says.
    KyGuarded([this] {
        if (!GetParametro().AsBoolean(QStringLiteral("HabilitarModuloEncomendasExpress"))
            || !menuPrincipal().MontarEncomendas)
            return;
        if (QMenu* encomendas = menuPrincipal().MontarEncomendas(*this)) {
            const QList<QAction*> topo = Menu->actions();
            Menu->insertMenu(topo.value(1), encomendas);
        }
    });
    PosicionarJanela();
    ListView->setFrameShape(QFrame::NoFrame);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setAutoFillBackground(false);
    ListView->viewport()->setAutoFillBackground(false);
    ListView->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    KyGuarded([] {
        if (DM)
            DM->setSQLMonitorAtivo(!GetConfigLocal().SQLMonitor().trimmed().isEmpty());
    });

    if (loginPrincipal() && !loginPrincipal()(*this))
        throw EAbort();
    if (menuPrincipal().AposLogin)
        KyGuarded([this] { menuPrincipal().AposLogin(*this); });

    KyGuarded([this] { IniciarTelemetria(); });
    KyGuarded([this] {
        QAction* fidelidade = ItemMenu(QStringLiteral("mniProgramaFidelidade"));
        if (!fidelidade)
            return;
        fidelidade->setVisible(
            fidelidade->isEnabled()
            && TextEquals(GetParametro().AsString(QStringLiteral("HabilitarProgramaFidelidade")), QStringLiteral("S")));
    });
}

void TFPrincipal::PosicionarJanela()
{
    const QRect area = WorkAreaRect();
    // The strip's outer size, border and caption included (known once the window shows): the work
    // area's own width (right minus left plus one) and 300 pixels.
    const int bordas = frameGeometry().width() - geometry().width();
    const int alturaBordas = frameGeometry().height() - geometry().height();
    setFixedSize(area.right() - area.left() + 1 - bordas, 300 - alturaBordas);
    move(area.left(), area.top());
}

void TFPrincipal::IniciarTelemetria()
{
    SetWSAddr(GetParametro().AsString(QStringLiteral("QBXServicesWS")));
    LogApplicationName(QStringLiteral("QBX_TS"));
    TKySession& s = GetSession();
    LogNewUser(s.GetAsInteger(QStringLiteral("Usuario_Id")), s.GetAsString(QStringLiteral("Seccionamento_Codigo")));
    LogFormCreate(this);
}

// ---- Show ----

void TFPrincipal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_showHandled || event->spontaneous())
        return;
    m_showHandled = true;
    PosicionarJanela();
    KyGuarded([this] { FormShow(); });
}

void TFPrincipal::FormShow()
{
    TFileVersion versao;
    ReadAppVersion(versao);
    setWindowTitle(windowTitle() + QStringLiteral(" v") + VersionToStr(versao) + QStringLiteral(" :: ")
                   + ComputerName());
    MostraBaseDados();
    TmrLoadMenu.start();
}

void TFPrincipal::TmrLoadMenuTimer()
{
    TmrLoadMenu.stop();
    KyGuarded([this] { CarregarAtalhos(); });
}

// ---- Shortcuts ----

QAction* TFPrincipal::ItemMenu(const QString& Nome) const
{
    if (Nome.isEmpty())
        return nullptr;
    return findChild<QAction*>(Nome);
}

void TFPrincipal::PostarCarregarAtalhos()
{
    QMetaObject::invokeMethod(
        this, [this] { KyGuarded([this] { CarregarAtalhos(); }); }, Qt::QueuedConnection);
}

void TFPrincipal::CarregarAtalhos()
{
    ListView->setUpdatesEnabled(false);
    ListView->clear();
    m_atalhos.clear();
    struct Atalho {
        const char* item;
        int imagem;
    };
    for (const Atalho& a :
         {Atalho{"mniDigitacaoCarroTransito", 1}, Atalho{"mniConsCarroTransito", 2}, Atalho{"mniConsHorario", 3},
          Atalho{"mniConsHorarioEncomendas", 12}, Atalho{"mniBPeContingencia", 11}})
        AdicionarAtalho(a.imagem, ItemMenu(QString::fromLatin1(a.item)));
    ListView->setUpdatesEnabled(true);
}

void TFPrincipal::AdicionarAtalho(int ImageIndex, QAction* Item)
{
    // The user's rights decide: an item disabled or hidden gives no entry.
    if (!Item || !Item->isEnabled() || !Item->isVisible())
        return;
    auto* entrada = new QListWidgetItem(imgIcones.value(ImageIndex), Item->text().remove(QLatin1Char('&')), ListView);
    entrada->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_atalhos.push_back(Item);
}

void TFPrincipal::ListViewClick(QObject*)
{
    const int linha = ListView->currentRow();
    if (linha < 0 || linha >= int(m_atalhos.size()) || !ListView->currentItem()
        || !ListView->currentItem()->isSelected())
        return;
    if (QAction* item = m_atalhos[std::size_t(linha)])
        item->trigger();
}

void TFPrincipal::ListViewKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        ListViewClick(Sender);
}

bool TFPrincipal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        int k = key->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            KyGuarded([&] { ListViewKeyDown(ListView, k, key->modifiers()); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Status bar ----

int TFPrincipal::GetTextWidth(const QString& S, const QFont& Font)
{
    return QFontMetrics(Font).horizontalAdvance(S);
}

void TFPrincipal::MostraBaseDados()
{
    if (!DM)
        return;
    const QString gravacao = DM->Connection.HostName();
    pnlBancoDados->setCaption(gravacao);
    pnlBancoDados->setToolTip(QStringLiteral("Gravação ( ") + gravacao + QStringLiteral(" )\r\nLeitura ( ")
                              + DM->ConnectionLeitura.HostName() + QStringLiteral(" )\r\nZark ( ")
                              + GetConfigLocal().SQLVizoServidor() + QStringLiteral(" )"));
}

void TFPrincipal::resetarSeccionamento()
{
    QFont f = pnlSeccionamento->NormalFont();
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    pnlSeccionamento->setNormalFont(f);
    pnlSeccionamento->setNormalFontColor(palette().color(QPalette::WindowText));
    QFont hot = f;
    hot.setUnderline(true);
    pnlSeccionamento->setHotFont(hot);
    pnlSeccionamento->setHotFontColor(Qt::blue);
}

void TFPrincipal::SessaoAlterada(const QString& Name)
{
    TKySession& s = GetSession();
    if (TextEquals(Name, QStringLiteral("Usuario_Nome"))) {
        pnlUsuario->setCaption(s.GetAsString(QStringLiteral("Usuario_Login")));
    } else if (TextEquals(Name, QStringLiteral("Perfil_Nome"))) {
        pnlUsuario->setToolTip(s.GetAsString(QStringLiteral("Perfil_Nome")));
    } else if (TextEquals(Name, QStringLiteral("Seccionamento_Codigo"))
               || TextEquals(Name, QStringLiteral("Seccionamento_Nome"))) {
        resetarSeccionamento();
        const QString texto = textoSeccionamento();
        pnlSeccionamento->setCaption(texto);
        pnlSeccionamento->setFixedWidth(GetTextWidth(texto, pnlSeccionamento->NormalFont()) + 30);
    }
}

void TFPrincipal::TimerDataHoraTimer(QObject*)
{
    KyGuarded([this] {
        if (!DM)
            return;
        const TDateTime dt = DM->Seccionamento_DataHora();
        pnlData->setCaption(FormatDateTime(QStringLiteral("dd/mm/yyy"), dt));
        pnlData->setToolTip(FormatDateTime(QStringLiteral("dddd, dd \"de\" mmmm \"de\" yyyy"), dt));
        pnlHora->setCaption(FormatDateTime(QStringLiteral("hh:nn"), dt));
    });
}

void TFPrincipal::pnlSeccionamentoClick(QObject*)
{
    KyGuarded([this] {
        if (!TextEquals(pnlSeccionamento->Caption(), textoSeccionamento()))
            ReiniciarSistema();
    });
}

void TFPrincipal::pnlDataClick(QObject*)
{
    KyGuarded([] { ShowForm<TFCalendario>(); });
}

// ---- Help ----

bool TFPrincipal::TratarAjuda(int Command, const Variant& Data, bool& CallHelp)
{
    CallHelp = false;
    bool mostrado = false;
    if (Command == HELP_CONTEXT) {
        QStringList comando = osHelpViewerCommand(AppPath() + QStringLiteral("ajuda.chm"), Data.toInt());
        const QString programa = comando.takeFirst();
        mostrado = IniciarPrograma && IniciarPrograma(programa, comando);
    }
    if (!mostrado)
        InfoMsg(SAjudaNaoDisponivel);
    return true;
}

// ---- Closing and restart ----

bool TFPrincipal::ServidorTerminal()
{
    return TextContains(ComputerName(), GetParametro().AsString(QStringLiteral("ListaTS")));
}

void TFPrincipal::EncerrarServidorTerminal()
{
    if (ServidorTerminal())
        osEndTerminalSession();
}

void TFPrincipal::FormCloseQuery(bool& CanClose)
{
    // The system calculator the program may have opened has no counterpart here.
    CanClose = true;
}

bool TFPrincipal::FormClose()
{
    // Every other open form, last first; each may still ask to save its data.
    QList<QPointer<QWidget>> formularios;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible() || !w->isWindow())
            continue;
        const Qt::WindowType tipo = w->windowType();
        if (tipo != Qt::Window && tipo != Qt::Dialog)
            continue;
        formularios << w;
    }
    for (qsizetype i = formularios.size() - 1; i >= 0; --i) {
        QWidget* w = formularios[i];
        if (!w || !w->isVisible())
            continue;
        w->close();
        if (w && w->isVisible())
            return false;
    }
    // Once nothing is left to save: a terminal server ends the user's session with the program
    // (not when a new instance is about to start in it).
    if (!m_reiniciando)
        KyGuarded([this] { EncerrarServidorTerminal(); });
    return true;
}

void TFPrincipal::closeEvent(QCloseEvent* event)
{
    if (m_fechando) {
        event->ignore();
        return;
    }
    m_fechando = true;
    bool pode = true;
    KyGuarded([&] { FormCloseQuery(pode); });
    if (pode)
        pode = FormClose();
    if (pode && m_reiniciando) {
        const QString programa = QCoreApplication::applicationFilePath();
        if (!IniciarPrograma || !IniciarPrograma(programa, {})) {
            pode = false;
            KyGuarded([&] { RaiseErrorFmt(QStringLiteral("Não foi possível iniciar o programa %s."), {programa}); });
        }
    }
    m_reiniciando = false;
    m_fechando = false;
    if (!pode) {
        event->ignore();
        return;
    }
    TimerDataHora.stop();
    TmrLoadMenu.stop();
    if (DM)
        DM->TmrKeepAlive.stop();
    event->accept();
}

void TFPrincipal::ReiniciarSistema()
{
    m_reiniciando = true;
    close();
    m_reiniciando = false;
}
