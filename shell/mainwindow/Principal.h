#pragma once

// The program's main window: a strip 300 pixels high across the top of the desktop work area with
// the main menu, the shortcut list, the operator's logo and the status bar (module, sector, user,
// database host, the sector's local date and time). Forms opened from the menu are windows of
// their own; closing this window ends the program.
//
// Life cycle. TFPrincipal::Criar builds the window (FPrincipal is set before FormCreate runs, so
// the session values the login sets reach the panels), runs FormCreate with the login, and gives
// the window, or nullptr when the login ended the program. The start-up shows it; FormShow adds
// the version and computer name to the caption and loads the shortcuts once. Closing asks every
// other open form to close first: one that refuses (Cancel in "Deseja salvar as alterações?")
// keeps the program running.

#include "DateTime.h"
#include "KyEventos.h"
#include "Variant.h"

#include <QFont>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class TKyLinkPanel;
class TKyPanel;
class TFPrincipal;

// What the menu tree of the program adds to the window: Montar fills the menu strip `Menu` with
// the items (named after their rights keys) and their commands; MontarEncomendas builds the
// express-parcel menu, which the window inserts as its second top-level menu when system
// parameter "HabilitarModuloEncomendasExpress" allows it. Both run before the login, so the
// rights reach every item.
struct TMenuPrincipal {
    std::function<void(TFPrincipal&)> Montar;
    std::function<QMenu*(TFPrincipal&)> MontarEncomendas;
    // After the login applied the rights: what the menu itself still decides (items whose
    // screen is not in the program, headers and separators).
    std::function<void(TFPrincipal&)> AposLogin;
};
void RegistrarMenuPrincipal(TMenuPrincipal menu);

// The login the window runs while it is being created: true once a user is logged in (the
// session holds the user's values), false when the program is to end. Without one the session
// stands as it is.
using TExecutarLogin = std::function<bool(TFPrincipal&)>;
void RegistrarLogin(TExecutarLogin login);

// How the window starts programs (the new instance of a restart, the help viewer): Program with
// Arguments on its own, true when started. Tests record instead of starting.
using TIniciarPrograma = std::function<bool(const QString& Program, const QStringList& Arguments)>;

class TFPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // The message the login posts so that the shortcut list follows the rights just applied.
    static constexpr int WM_CARREGAR_ATALHOS = 0x0400 + 1;

    explicit TFPrincipal(QWidget* parent = nullptr);
    ~TFPrincipal() override;

    // Builds the window and runs FormCreate (with the login); nullptr when the login ended the
    // program, or when the creation failed (the error then reached the error handler).
    static TFPrincipal* Criar();

    // The starter of programs; the default starts them detached through the platform.
    static TIniciarPrograma IniciarPrograma;

    // The window's events.
    void FormCreate();
    void FormShow();
    // Closing is always allowed here; the other forms have their say in FormClose.
    void FormCloseQuery(bool& CanClose);
    // Asks every other open form to close, last first; false (the window stays, the program
    // runs on) when one refuses. Then, on a terminal server, ends its session (not on a restart).
    bool FormClose();

    // The database display: the main host, and in the hint the write, read and third hosts.
    void MostraBaseDados();
    // Width in pixels of S drawn in Font.
    static int GetTextWidth(const QString& S, const QFont& Font);
    // The sector's local date and time in the date and time panels.
    void TimerDataHoraTimer(QObject* Sender = nullptr);
    void TmrLoadMenuTimer();
    // The shortcut list from the menu items the user may use.
    void CarregarAtalhos();
    // Queues WM_CARREGAR_ATALHOS: the shortcut list is rebuilt once the current event returns.
    void PostarCarregarAtalhos();
    void ListViewClick(QObject* Sender = nullptr);
    void ListViewKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void pnlSeccionamentoClick(QObject* Sender = nullptr);
    void pnlDataClick(QObject* Sender = nullptr);
    // Ends this instance (the other forms asked first, as on closing) and starts a new one, which
    // begins again with the connection and the login. A start that fails is reported and this
    // instance stays.
    void ReiniciarSistema();
    // The session value Name changed (the data module's hook): the user and sector panels.
    void SessaoAlterada(const QString& Name);

    // The application's help event: context help in the help viewer, "Ajuda não disponível."
    // for anything else (or when the viewer cannot be started).
    bool TratarAjuda(int Command, const Variant& Data, bool& CallHelp);
    // True when this computer's name occurs, ignoring case, in system parameter "ListaTS".
    static bool ServidorTerminal();
    // On a terminal server, the platform's end of the session (nothing unless configured).
    void EncerrarServidorTerminal();

    // A menu item of the window by its name (the rights key); nullptr when there is none.
    QAction* ItemMenu(const QString& Nome) const;

    // The window's parts, named as the rest of the program refers to them.
    QMenuBar* Menu = nullptr;
    QFrame* Bevel = nullptr;
    QFrame* pnlMeio = nullptr;
    QLabel* ImgLogoDorvale = nullptr;
    QListWidget* ListView = nullptr;
    QList<QIcon> imgIcones;
    QFrame* pnlDecoracao = nullptr;
    QFrame* pnlBottom = nullptr;
    QLabel* ImgLogoTessar = nullptr;
    TKyPanel* pnlNomeModulo = nullptr;
    TKyLinkPanel* pnlSeccionamento = nullptr;
    TKyPanel* pnlUsuario = nullptr;
    TKyPanel* pnlBancoDados = nullptr;
    TKyLinkPanel* pnlData = nullptr;
    TKyPanel* pnlHora = nullptr;
    QTimer TimerDataHora;
    QTimer TmrLoadMenu;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criarComponentes();
    void PosicionarJanela();
    void IniciarTelemetria();
    void AdicionarAtalho(int ImageIndex, QAction* Item);
    void resetarSeccionamento();

    std::vector<QPointer<QAction>> m_atalhos; // the menu item of each shortcut entry, by row
    std::unique_ptr<QObject> m_teclaDecimal;  // the keypad hook, for every window of the program
    bool m_showHandled = false;
    bool m_reiniciando = false;
    bool m_fechando = false;

    TKyEventos FEventos; // the last member
};

// The main window while it exists (set before its creation handler runs).
extern TFPrincipal* FPrincipal;
