/*
 * Draws, animates and runs the start-up window, which turns into the login form, and reads the
 * saved logon that can fill its fields. The pictures are painted in code and shown in labels whose
 * geometry the animations change. Showing the window starts a delay timer; then the fade-in, the
 * logo movements and the opening of the login form run as a chain of stages on one shared timer,
 * each stage starting the next when it ends. The login itself is decided by the VerificaLogin
 * callback, and success fades the window out and closes it as accepted. Closing with another
 * result calls OnTerminar.
 */
#include "uNewSplashScreen.h"

#include "DataProtection.h"
#include "KyConnect.h"
#include "KyIniFile.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KySysUtils.h"
#include "uMarcas.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

namespace {

const QColor CorCinza(77, 77, 77);

// Makes a picture label owned by its parent. With escalar the pixmap is stretched to the label's
// current size, which is what lets the animations grow and shrink a picture through setGeometry
// alone, without repainting it.
QLabel* figura(QWidget* parent, const char* nome, const QPixmap& pm, bool escalar = true)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setPixmap(pm);
    l->setScaledContents(escalar);
    l->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return l;
}

// The size must match the window's fixed 600 x 361. The gradient covers the whole pixmap, so no
// transparent fill is needed first; the other pictures need one because a new QPixmap has
// undefined contents.
QPixmap fundo(bool desfocado)
{
    QPixmap pm(600, 361);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 600, 361);
    g.setColorAt(0, desfocado ? QColor(230, 236, 242) : Qt::white);
    g.setColorAt(1, desfocado ? QColor(200, 214, 228) : QColor(236, 241, 246));
    p.fillRect(pm.rect(), g);
    return pm;
}

// The product's symbol: a latch drawn in the brand colours.
QPixmap simbolo()
{
    QPixmap pm(140, 150);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(CorMarca);
    p.drawRoundedRect(QRectF(10, 40, 120, 100), 18, 18);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(CorDestaque, 14));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so 0
    // and 180 * 16 = 2880 give the upper half of the circle.
    p.drawArc(QRectF(32, 4, 76, 76), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(70, 82), 12, 12);
    p.drawRect(QRectF(65, 86, 10, 30));
    return pm;
}

QPixmap marca()
{
    // The natural size is also the final size of the name in AnimacaoInicio; the widths and
    // heights it passes through before that are scaled from this pixmap.
    QPixmap pm(265, 65);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(CorMarca);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Tramela"));
    return pm;
}

// Paints a rounded box with an optional centred text; it serves the field frames, the button, the
// separator and the login heading. A fully transparent colour, as the heading passes, leaves just
// the border and the text.
QPixmap faixa(int largura, int altura, const QColor& cor, const QString& texto = QString())
{
    QPixmap pm(largura, altura);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(180, 190, 200));
    p.setBrush(cor);
    // The half-pixel offset and the size less one put the one-pixel border on pixel centres, so
    // that antialiasing does not smear it over two rows or columns.
    p.drawRoundedRect(QRectF(0.5, 0.5, largura - 1, altura - 1), 4, 4);
    if (!texto.isEmpty()) {
        QFont f(QStringLiteral("Sans Serif"));
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.setPen(CorMarca);
        p.drawText(pm.rect(), Qt::AlignCenter, texto);
    }
    return pm;
}

QPixmap fechar()
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(CorCinza, 2));
    p.drawLine(2, 2, 10, 10);
    p.drawLine(10, 2, 2, 10);
    return pm;
}

QPixmap logoFabricanteLogin()
{
    QPixmap pm(64, 25);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(CorDestaque);
    p.drawRoundedRect(QRectF(1, 3, 19, 19), 4, 4);
    QFont f(QStringLiteral("Sans Serif"));
    f.setBold(true);
    // The name in the largest size that fits beside the mark, never cut at the picture's edge.
    const QString nome = QStringLiteral("Tramela");
    // The mark ends at 1 + 19 = 20, so the text starts two pixels after it; 22 + 41 = 63 keeps it
    // inside the 64-pixel picture.
    const QRect lugar(22, 0, 41, 25);
    AjustarFonteNome(f, nome, lugar.width(), 10, 6);
    p.setFont(f);
    p.setPen(CorCinza);
    p.drawText(lugar, Qt::AlignVCenter | Qt::AlignLeft, nome);
    return pm;
}

} // namespace

// ---- The automatic-logon file ----

QString ArquivoAutoLogon()
{
    // The name is joined directly to the folder, so this relies on AppPath ending in a path
    // separator.
    return AppPath() + QStringLiteral("AutoLogon.ini");
}

// Reads one user and password pair from the given section. Existe becomes true as soon as the
// section is there, even when its keys are absent or empty, so a caller must not take it to mean
// that both texts are filled. Without the file or the section the result is returned as
// constructed.
TAutoLogon LerAutoLogon(const QString& Secao, const QString& ChaveUsuario, const QString& ChaveSenha)
{
    TAutoLogon r;
    const QString arquivo = ArquivoAutoLogon();
    if (!QFile::exists(arquivo))
        return r;
    TIniFile ini(arquivo);
    if (!ini.SectionExists(Secao))
        return r;
    r.Existe = true;
    r.Usuario = ini.ReadString(Secao, ChaveUsuario, QString());
    const QString gravada = ini.ReadString(Secao, ChaveSenha, QString());
    // Reading can also write: a password found in plain text is used as it is and saved back in
    // protected form under the same key. An empty value is neither converted nor written.
    if (IsProtectedText(gravada)) {
        r.Senha = UnprotectText(gravada);
    } else if (!gravada.isEmpty()) {
        // The plain text of earlier installations does not stay in the file.
        r.Senha = gravada;
        ini.WriteString(Secao, ChaveSenha, ProtectText(gravada));
    }
    return r;
}

// ---- The window ----

TfrmNewSplashScreen::TfrmNewSplashScreen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewSplashScreen"));
    setWindowTitle(QStringLiteral("Tramela ZoriDiruvi v2.0"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(600, 361);

    // Sibling widgets stack in order of creation, so the two backgrounds come first and everything
    // made after them lies on top.
    ImgBgNormal = figura(this, "ImgBgNormal", fundo(false));
    ImgBgDesfoque = figura(this, "ImgBgDesfoque", fundo(true));
    for (QLabel* f : {ImgBgNormal, ImgBgDesfoque})
        f->setGeometry(rect());
    ggProgress = new QProgressBar(this);
    ggProgress->setObjectName(QStringLiteral("ggProgress"));
    ggProgress->setTextVisible(false);
    ggProgress->setGeometry(0, height() - 2, width(), 2);
    ImgLogoTessar = figura(this, "ImgLogoTessar", logoFabricanteLogin());
    ImgLogoTessar->setGeometry(20, 324, 64, 25);
    lbAguarde = new QLabel(QStringLiteral("Aguarde"), this);
    lbAguarde->setObjectName(QStringLiteral("lbAguarde"));
    lbAguarde->setAlignment(Qt::AlignCenter);
    lbMsgAguarde = new QLabel(QStringLiteral("Verificando as configurações do sistema..."), this);
    lbMsgAguarde->setObjectName(QStringLiteral("lbMsgAguarde"));
    lbMsgAguarde->setAlignment(Qt::AlignCenter);
    lbMsgAguarde->setWordWrap(true);
    lbVersao = new QLabel(this);
    lbVersao->setObjectName(QStringLiteral("lbVersao"));
    lbVersao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ImgSimbolo = figura(this, "ImgSimbolo", simbolo());
    ImgTextoTramela = figura(this, "ImgTextoTramela", marca());
    ImgSeparador = figura(this, "ImgSeparador", faixa(15, 250, CorMarca));
    // Not scaled: the label has the same 12 x 12 size as the picture.
    ImgFechar = figura(this, "ImgFechar", fechar(), false);
    ImgFechar->setGeometry(580, 8, 12, 12);
    ImgFechar->setCursor(Qt::PointingHandCursor);
    ImgFechar->installEventFilter(this);

    cxGrpLogin = new QWidget(this);
    cxGrpLogin->setObjectName(QStringLiteral("cxGrpLogin"));
    cxGrpLogin->resize(215, 200);
    ImgLogin = figura(cxGrpLogin, "ImgLogin", faixa(211, 60, QColor(255, 255, 255, 0), QStringLiteral("Login")));
    ImgLogin->setGeometry(2, 0, 211, 60);
    imgEdtUsuario = figura(cxGrpLogin, "imgEdtUsuario", faixa(205, 25, Qt::white));
    imgEdtUsuario->setGeometry(5, 75, 205, 25);
    ImgEdtSenha = figura(cxGrpLogin, "ImgEdtSenha", faixa(205, 25, Qt::white));
    ImgEdtSenha->setGeometry(5, 115, 205, 25);
    // Created after its frame picture so that it lies over it; the frameless editor of 16 pixels
    // sits inside the 25-pixel frame, which supplies the visible border.
    edtUsuario = new QLineEdit(cxGrpLogin);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    edtUsuario->setGeometry(41, 79, 133, 16);
    edtUsuario->setAlignment(Qt::AlignCenter);
    edtUsuario->setFrame(false);
    edtUsuario->setPlaceholderText(QStringLiteral("Usuário"));
    edtUsuario->installEventFilter(this);
    edtSenha = new TKyCustomPassEdit(cxGrpLogin);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setGeometry(41, 119, 133, 16);
    edtSenha->setPasswordChar(QLatin1Char('*'));
    edtSenha->Editor()->setAlignment(Qt::AlignCenter);
    edtSenha->Editor()->setFrame(false);
    edtSenha->Editor()->setPlaceholderText(QStringLiteral("Senha"));
    // The filter goes on the inner editor, not on the password control around it, because the
    // inner editor receives the keys; eventFilter compares with the same object.
    edtSenha->Editor()->installEventFilter(this);
    imgBtEntrar = figura(cxGrpLogin, "imgBtEntrar", faixa(211, 25, QColor(220, 220, 220)));
    imgBtEntrar->setGeometry(5, 160, 205, 25);
    // The caption is a separate label covering the button picture exactly, so both get the hand
    // cursor, the hover attribute and the event filter.
    lbBtEntrar = new QLabel(QStringLiteral("Entrar"), cxGrpLogin);
    lbBtEntrar->setObjectName(QStringLiteral("lbBtEntrar"));
    lbBtEntrar->setAlignment(Qt::AlignCenter);
    lbBtEntrar->setGeometry(imgBtEntrar->geometry());
    for (QLabel* l : {imgBtEntrar, lbBtEntrar}) {
        l->setCursor(Qt::PointingHandCursor);
        l->setAttribute(Qt::WA_Hover);
    }

    TmrStart = new QTimer(this);
    TmrStart->setObjectName(QStringLiteral("TmrStart"));
    TmrStart->setInterval(500);
    TmrStart->setSingleShot(true);
    KyConnect(TmrStart, &QTimer::timeout, this, [this] { TmrStartTimer(); });
    m_passos = new QTimer(this);
    // The engine of all animations. Each tick runs the current step; true means wait for the next
    // tick, false ends the stage. The timer is stopped and both functions are taken out of the
    // members before the continuation runs, because the continuation usually calls executar again:
    // clearing them afterwards would wipe out the stage it has just installed. Holding it in a
    // local also keeps the running closure alive while m_depois is replaced.
    connect(m_passos, &QTimer::timeout, this, [this] {
        if (m_passo && m_passo())
            return;
        m_passos->stop();
        m_passo = nullptr;
        if (auto depois = std::exchange(m_depois, nullptr))
            KyGuarded(depois);
    });
    // Last, since it places and hides the widgets created above.
    FormCreate();
}

TfrmNewSplashScreen::~TfrmNewSplashScreen() = default;

// Takes an opacity from 0, invisible, to 255, opaque. The fades read m_blend back to know when to
// end, so it has to be stored even where the window's opacity is not set.
void TfrmNewSplashScreen::setBlend(int valor)
{
    m_blend = valor;
    // A platform without window transparency (the offscreen one) only keeps the value.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setWindowOpacity(valor / 255.0);
}

// Starts a stage: passo is repeated at the interval until it returns false, then depois runs once.
// There is a single slot, so a call during a running stage replaces it and the old continuation is
// never run. Call it from a continuation, not from inside a step, as it would then overwrite the
// function being executed.
void TfrmNewSplashScreen::executar(Passo passo, std::function<void()> depois, int intervalo)
{
    m_passo = std::move(passo);
    m_depois = std::move(depois);
    m_passos->start(intervalo);
}

void TfrmNewSplashScreen::pausa(int ms, std::function<void()> depois)
{
    // A step that ends on its first tick, so the continuation runs once, after ms milliseconds.
    executar([] { return false; }, std::move(depois), ms);
}

void TfrmNewSplashScreen::FormCreate()
{
    // The window is shown fully transparent; the fade started by TmrStartTimer makes it appear.
    setBlend(0);
    ImgBgNormal->show();
    ImgBgDesfoque->hide();
    TerminouAnimacao = false;
    for (QWidget* w : std::initializer_list<QWidget*>{lbAguarde, lbMsgAguarde, ImgTextoTramela, ImgFechar})
        w->hide();
    ggProgress->setValue(0);
    // On the 600 x 361 window this gives x = 230 and y = 105 - 5 = 100, the starting point of the
    // movements in AnimacaoInicio.
    ImgSimbolo->setGeometry((width() - 140) / 2, (height() - 150) / 2 - 5, 140, 150);
    ImgSimbolo->show();
    ImgSeparador->resize(15, 0);
    ImgSeparador->hide();
    cxGrpLogin->hide();
    imgBtEntrar->installEventFilter(this);
    lbBtEntrar->installEventFilter(this);
    // Paints the button and its caption in their resting colours.
    BtEntrarMouseLeave();
    TFileVersion versao;
    ReadAppVersion(versao);
    lbVersao->setText(QStringLiteral("ZoriDiruvi  |  Versão: ") + VersionToStr(versao));
    lbVersao->setGeometry(width() - 260, height() - 30, 250, 20);
}

void TfrmNewSplashScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window can receive more than one show event; the flag keeps a later one from starting
    // the animation and reloading the fields again.
    if (m_mostrado)
        return;
    m_mostrado = true;
    KyGuarded([this] { FormShow(); });
}

void TfrmNewSplashScreen::FormShow()
{
    // The timeout needs the event loop, so the fields are already filled when the animation
    // begins. The saved logon just fills them; the user still has to confirm with Enter or the
    // button.
    TmrStart->start();
    const TAutoLogon auto_ =
        LerAutoLogon(QStringLiteral("Principal"), QStringLiteral("Usuario"), QStringLiteral("Senha"));
    if (auto_.Existe) {
        edtUsuario->setText(auto_.Usuario);
        edtSenha->setText(auto_.Senha);
    }
}

void TfrmNewSplashScreen::TmrStartTimer()
{
    TmrStart->stop();
    executar(
        [this] {
            // Adds 15 per tick and jumps to 255 from 240 on: 15, 30, ... 225, then 255 on the
            // sixteenth tick. The jump makes the end value exact, which the test below depends on.
            const int v = m_blend + 15;
            setBlend(v >= 240 ? 255 : v);
            return m_blend < 255;
        },
        [this] {
            pausa(30, [this] {
                setEnabled(true);
                // QRect::bottom() is top + height - 1, hence the + 1 here and in the similar sums.
                // The symbol ends at 100 + 150 = 250, so this label starts at 260 and the message
                // at 260 + 25 + 5 = 290.
                lbAguarde->setGeometry(50, ImgSimbolo->geometry().bottom() + 1 + 10, width() - 100, 25);
                lbMsgAguarde->setGeometry(50, lbAguarde->geometry().bottom() + 1 + 5, width() - 100, 40);
                lbAguarde->show();
                lbMsgAguarde->show();
                AnimacaoInicio();
            });
        });
}

// Moves from the lone symbol to symbol plus name in four consecutive stages: the symbol's height
// shrinks to 116, its width to 110, it slides left to 104, and the name unrolls beside it. The
// step functions are defined first and passed down by value, because this method has long returned
// when the later stages run.
void TfrmNewSplashScreen::AnimacaoInicio()
{
    const int meio = height() / 2 - 5;
    auto largura = [this] {
        return [this] {
            QRect g = ImgSimbolo->geometry();
            if (g.width() <= 110)
                return false;
            const int cx = g.center().x();
            g.setWidth(g.width() - 1);
            g.moveLeft(cx - g.width() / 2);
            ImgSimbolo->setGeometry(g);
            return g.width() > 110;
        };
    };
    auto esquerda = [this] {
        QRect g = ImgSimbolo->geometry();
        if (g.left() <= 104)
            return false;
        // The limit makes the slide end exactly at 104 whatever the parity of the starting
        // position; a step from 105 would otherwise land on 103.
        g.moveLeft(std::max(104, g.left() - 2));
        ImgSimbolo->setGeometry(g);
        return g.left() > 104;
    };
    // Widens the name by 2 per tick and snaps to the full 265 from 263 on: after 262 comes 264,
    // which becomes 265 and ends the stage. The left edge follows the symbol: 104 + 110 + 22 =
    // 236. Inside this method the name hides the function that paints the picture.
    auto marca = [this, meio] {
        QRect g = ImgTextoTramela->geometry();
        const int w = g.width() + 2;
        g.setWidth(w >= 263 ? 265 : w);
        g.moveLeft(ImgSimbolo->geometry().right() + 1 + 22);
        ImgTextoTramela->setGeometry(g.left(), meio - 65 / 2, g.width(), 65);
        return ImgTextoTramela->width() <= 264;
    };
    executar(
        [this, meio] {
            QRect g = ImgSimbolo->geometry();
            if (g.height() <= 116)
                return false;
            g.setHeight(g.height() - 1);
            // Recomputing the top from the fixed middle line makes the symbol shrink towards it:
            // with meio = 175 the final height of 116 gives a top of 117.
            g.moveTop(meio - g.height() / 2);
            ImgSimbolo->setGeometry(g);
            return g.height() > 116;
        },
        [this, largura, esquerda, marca, meio] {
            executar(largura(), [this, esquerda, marca, meio] {
                executar(esquerda, [this, marca, meio] {
                    ImgTextoTramela->setScaledContents(true);
                    ImgTextoTramela->setGeometry(ImgSimbolo->geometry().right() + 1 + 22, meio - 65 / 2, 0, 65);
                    ImgTextoTramela->show();
                    executar(marca, [this] {
                        TerminouAnimacao = true;
                        pausa(1000, [this] { ChamarLogin(); });
                    });
                });
            });
        });
}

// Clears the waiting texts and turns the layout into the login one: the name folds away sideways,
// the symbol rises, the name unfolds below it, and AnimacaoLinhaCentral finishes. It expects the
// geometry left by AnimacaoInicio.
void TfrmNewSplashScreen::ChamarLogin()
{
    ggProgress->setValue(0);
    lbAguarde->hide();
    lbMsgAguarde->hide();
    // Centres the group in the right half of the window: (600 + 300 - 215) / 2 = 342 across, and
    // (361 - 200) / 2 - 5 = 75 down.
    cxGrpLogin->move((width() + width() / 2 - cxGrpLogin->width()) / 2, (height() - cxGrpLogin->height()) / 2 - 5);
    // The tick counter outlives this method and is shared by the copies of the closures that hold
    // it.
    auto subir = std::make_shared<int>(0);
    auto crescer = [this] {
        QRect g = ImgTextoTramela->geometry();
        const int h = g.height() + 2;
        g.setHeight(h >= 43 ? 45 : h);
        ImgTextoTramela->setGeometry(g);
        return ImgTextoTramela->height() <= 44;
    };
    executar(
        [this] {
            QRect g = ImgTextoTramela->geometry();
            const int w = g.width() - 2;
            // The width is odd, so it passes 3 and 1 and would never meet 0 exactly; anything
            // below 3 is taken as 0, which ends the stage.
            g.setWidth(w < 3 ? 0 : w);
            ImgTextoTramela->setGeometry(g);
            return g.width() > 0;
        },
        [this, subir, crescer] {
            executar(
                [this, subir] {
                    // Fifteen ticks of 2 pixels raise the symbol by 30, from 117 to 87.
                    ImgSimbolo->move(ImgSimbolo->x(), ImgSimbolo->y() - 2);
                    return ++*subir < 15;
                },
                [this, crescer] {
                    const QRect s = ImgSimbolo->geometry();
                    // Starts the name with no height, centred under the symbol: the top is 87 +
                    // 116 + 14 = 217, and crescer then opens it downwards to 45.
                    ImgTextoTramela->setGeometry(s.center().x() - 190 / 2, s.bottom() + 1 + 14, 190, 0);
                    ImgTextoTramela->show();
                    executar(crescer, [this] { AnimacaoLinhaCentral(); });
                });
        });
}

// Grows the separator from the middle line both ways and then reveals the login. The close picture
// and the fields stay hidden until the line is complete, so the mouse cannot use them during the
// animation.
void TfrmNewSplashScreen::AnimacaoLinhaCentral()
{
    const int meio = height() / 2;
    ImgSeparador->setGeometry((width() + 15) / 2 - 10, meio, 15, 0);
    ImgSeparador->show();
    executar(
        [this, meio] {
            // Reaches 250 after 125 ticks; the top is recomputed from the middle each time and
            // ends at 180 - 125 = 55.
            const int h = std::min(250, ImgSeparador->height() + 2);
            ImgSeparador->setGeometry(ImgSeparador->x(), meio - h / 2, 15, h);
            return h < 250;
        },
        [this] {
            ImgBgNormal->hide();
            ImgBgDesfoque->show();
            ImgBgDesfoque->lower();
            cxGrpLogin->show();
            cxGrpLogin->raise();
            ImgFechar->show();
            ImgFechar->raise();
            edtUsuario->setFocus();
        });
}

// ---- Keys and buttons ----

bool TfrmNewSplashScreen::edtUsuarioKeyPress(QChar& Key)
{
    // Enter moves on to the password and is consumed, so it does not reach the dialog.
    if (Key == QChar(13)) {
        edtSenha->Editor()->setFocus();
        return true;
    }
    // Key is passed by reference: eventFilter sees the changed character and inserts it in place
    // of the typed one.
    Key = Key.toUpper();
    return false;
}

bool TfrmNewSplashScreen::edtSenhaKeyPress(QChar& Key)
{
    // Other characters go through unchanged, so the password keeps its upper and lower case.
    if (Key != QChar(13))
        return false;
    imgBtEntrar->setPixmap(faixa(211, 25, CorDestaque));
    QThread::msleep(100);
    imgBtEntrar->setPixmap(faixa(211, 25, QColor(220, 220, 220)));
    EfetuarLogin();
    return true;
}

bool TfrmNewSplashScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Translates Qt key events for the two key handlers. Return and the keypad Enter both become
    // character 13; keys without a printable character, such as the arrows or Backspace, skip the
    // handlers and keep the editor's normal behaviour.
    if (event->type() == QEvent::KeyPress && (watched == edtUsuario || watched == edtSenha->Editor())) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (!enter && (k->text().isEmpty() || !k->text().at(0).isPrint()))
            return QDialog::eventFilter(watched, event);
        QChar key = enter ? QChar(13) : k->text().at(0);
        bool consumido = false;
        KyGuarded([&] { consumido = watched == edtUsuario ? edtUsuarioKeyPress(key) : edtSenhaKeyPress(key); });
        if (consumido)
            return true;
        // Only the user field's handler changes the character, so the insertion can name that
        // field. Typing "a" inserts "A" and stops the event, or the editor would add the "a" as
        // well; "A" or "7" is unchanged and left to the editor.
        if (!enter && key != k->text().at(0)) {
            // The character as the handler turned it.
            edtUsuario->insert(QString(key));
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == imgBtEntrar || watched == lbBtEntrar) {
        if (event->type() == QEvent::Enter)
            BtEntrarMouseEnter();
        else if (event->type() == QEvent::Leave)
            BtEntrarMouseLeave();
        else if (event->type() == QEvent::MouseButtonRelease)
            KyGuarded([this] { BtEntrarClick(); });
    } else if (watched == ImgFechar && event->type() == QEvent::MouseButtonRelease) {
        KyGuarded([this] { ImgFecharClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The button is a picture with a caption label over it, so the hover look needs both the pixmap
// and the label's text colour; BtEntrarMouseLeave must undo both.
void TfrmNewSplashScreen::BtEntrarMouseEnter()
{
    imgBtEntrar->setPixmap(faixa(211, 25, CorDestaque));
    QPalette p = lbBtEntrar->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    lbBtEntrar->setPalette(p);
}

void TfrmNewSplashScreen::BtEntrarMouseLeave()
{
    imgBtEntrar->setPixmap(faixa(211, 25, QColor(220, 220, 220)));
    QPalette p = lbBtEntrar->palette();
    p.setColor(QPalette::WindowText, CorCinza);
    lbBtEntrar->setPalette(p);
}

void TfrmNewSplashScreen::BtEntrarClick()
{
    EfetuarLogin();
}

void TfrmNewSplashScreen::ImgFecharClick()
{
    if (OnTerminar)
        OnTerminar();
    reject();
}

void TfrmNewSplashScreen::EfetuarLogin()
{
    // Once the fade-out has begun, a further Enter or click must not check the login again or
    // restart the fade.
    if (m_saindo)
        return;
    // Trimming serves just to detect a blank field; the text itself is passed on untrimmed.
    if (edtUsuario->text().trimmed().isEmpty()) {
        WarningMsg(QStringLiteral("Informe o nome de usuário!"));
        edtUsuario->setFocus();
        return;
    }
    if (edtSenha->Text().trimmed().isEmpty()) {
        WarningMsg(QStringLiteral("Informe a senha de usuário!"));
        edtSenha->Editor()->setFocus();
        return;
    }
    // The fields as typed: a blank in a password counts.
    if (!VerificaLogin || !VerificaLogin(edtUsuario->text(), edtSenha->Text()))
        RaiseControlError(edtUsuario, QStringLiteral("Usuário não cadastrado ou senha inválida."));
    // The accepted password is removed from the field before the fade, not after the window has
    // closed.
    edtSenha->Clear();
    esmaecerESair();
}

// Ends a successful login. Its continuation calls QDialog::done directly, passing over this
// class's own done, so neither FormCloseQuery nor OnTerminar takes part; the stage timer has
// already been stopped by then.
void TfrmNewSplashScreen::esmaecerESair()
{
    m_saindo = true;
    setEnabled(false);
    executar(
        [this] {
            // The mirror of the fade-in: from 255 down by 15 to 30, then 15 is below 16 and
            // becomes 0, again on the sixteenth tick.
            const int v = m_blend - 15;
            setBlend(v < 16 ? 0 : v);
            return m_blend > 0;
        },
        [this] { QDialog::done(QDialog::Accepted); });
}

// Lets every close through; done asks it first, so a condition that keeps the window open belongs
// here.
void TfrmNewSplashScreen::FormCloseQuery(bool& CanClose)
{
    CanClose = true;
}

// Esc and reject() also arrive here, as QDialog routes them through done.
void TfrmNewSplashScreen::done(int r)
{
    bool pode = true;
    FormCloseQuery(pode);
    if (!pode)
        return;
    // Any close but the login's own ends the program.
    if (r != QDialog::Accepted && OnTerminar)
        OnTerminar();
    // Without this a pending stage could still move widgets or run its continuation on a closed
    // window.
    m_passos->stop();
    TmrStart->stop();
    QDialog::done(r);
}
