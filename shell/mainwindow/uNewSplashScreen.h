#pragma once

// The program's login window: a frameless 600 x 361 window that fades in, plays the introduction
// of the product's symbol and word mark, then slides into the login box (user name, password,
// "Entrar"). It closes with OK when the login check accepts the user name and password; closing
// it any other way ends the program. Attempts are unlimited.
//
// The check itself belongs to the user-control component, which hands it over as VerificaLogin
// (true once the user is logged in, the session started); OnTerminar is how the window tells the
// program to end.

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class QWidget;
class TKyCustomPassEdit;

// What an automatic-logon file "AutoLogon.ini" in the program's folder gives for one section: the
// user and the password (kept protected in the file; a plain-text password that earlier
// installations wrote is read once and written back protected).
struct TAutoLogon {
    bool Existe = false;
    QString Usuario;
    QString Senha;
};
QString ArquivoAutoLogon();
TAutoLogon LerAutoLogon(const QString& Secao, const QString& ChaveUsuario, const QString& ChaveSenha);

class TfrmNewSplashScreen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewSplashScreen(QWidget* parent = nullptr);
    ~TfrmNewSplashScreen() override;

    std::function<bool(const QString& Usuario, const QString& Senha)> VerificaLogin;
    std::function<void()> OnTerminar;

    // The window's events.
    void FormCreate();
    void FormShow();
    void FormActivate() {}
    void FormCloseQuery(bool& CanClose);
    void TmrStartTimer();
    // The three stages of the animation (each runs its steps on the timer, then the next).
    void AnimacaoInicio();
    void ChamarLogin();
    void AnimacaoLinhaCentral();
    void ImgFecharClick();
    void BtEntrarClick();
    void BtEntrarMouseEnter();
    void BtEntrarMouseLeave();
    // Checks the fields and logs in.
    void EfetuarLogin();

    bool TerminouAnimacao = false;

    QLabel* ImgBgNormal = nullptr;
    QLabel* ImgBgDesfoque = nullptr;
    QProgressBar* ggProgress = nullptr;
    QLabel* ImgLogoTessar = nullptr;
    QLabel* lbAguarde = nullptr;
    QLabel* lbMsgAguarde = nullptr;
    QLabel* lbVersao = nullptr;
    QLabel* ImgSimbolo = nullptr;
    QLabel* ImgTextoTramela = nullptr;
    QLabel* ImgSeparador = nullptr;
    QLabel* ImgFechar = nullptr;
    QWidget* cxGrpLogin = nullptr;
    QLabel* ImgLogin = nullptr;
    QLabel* imgEdtUsuario = nullptr;
    QLabel* ImgEdtSenha = nullptr;
    QLineEdit* edtUsuario = nullptr;
    TKyCustomPassEdit* edtSenha = nullptr;
    QLabel* imgBtEntrar = nullptr;
    QLabel* lbBtEntrar = nullptr;
    QTimer* TmrStart = nullptr;

    // Key handlers; true when the key was consumed.
    bool edtUsuarioKeyPress(QChar& Key);
    bool edtSenhaKeyPress(QChar& Key);

    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // One step of the running stage: false once the stage is over.
    using Passo = std::function<bool()>;
    void executar(Passo passo, std::function<void()> depois, int intervalo = 1);
    void pausa(int ms, std::function<void()> depois);
    void setBlend(int valor);
    void esmaecerESair();

    QTimer* m_passos = nullptr;
    Passo m_passo;
    std::function<void()> m_depois;
    int m_blend = 0;
    bool m_saindo = false;
    bool m_mostrado = false;
};
