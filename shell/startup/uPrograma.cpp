/*
 * Takes the program from its translated texts to the event loop, and keeps the main window's
 * creator and the flag that ends the start-up early. The data module's hooks are set before its
 * creation routine runs, so that routine finds them in place. A main window's creator must be
 * registered before ExecutarPrograma gets past that routine, or it returns 0 without a loop.
 */
#include "uPrograma.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyMessages.h"
#include "KyRadioDlg.h"
#include "uBancoDadosDlg.h"
#include "uCadTraducaoFK.h"
#include "uErro.h"
#include "uTraducao.h"
#include "ResourceStrings.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

// Held inside the function so that a registration made during static initialisation finds it
// constructed.
TCriarJanelaPrincipal& criadorJanelaPrincipal()
{
    static TCriarJanelaPrincipal criar;
    return criar;
}

bool g_terminando = false;

} // namespace

void RegistrarJanelaPrincipal(TCriarJanelaPrincipal criar)
{
    criadorJanelaPrincipal() = std::move(criar);
}

bool ProgramaTerminando()
{
    return g_terminando;
}

int ExecutarPrograma(const TInicioPrograma& inicio)
{
    g_terminando = false;
    InicializarTraducao();
    setProgramTitle(QString::fromLatin1(TituloAplicacao));

    // The data module lives to the end of the program, past the main window.
    auto dm = std::make_unique<TDM>();
    dm->OnErro = [](const Exception& e) { ErrorMsg(e.message()); };
    dm->OnEscolherPerfil = [](const QStringList& captions) {
        int escolhido = 0;
        // Index 0 is a valid choice, so a dismissed dialog answers -1.
        return TKyRadioDlg::ClassExecute(QStringLiteral("Selecione uma conexão"), captions, escolhido) ? escolhido : -1;
    };
    dm->OnTerminar = [] { g_terminando = true; };
    dm->OnExecutarBancoDadosDlg = [] { return ExecutarBancoDadosDlg(); };
    if (TErro* erro = TErro::Instancia()) {
        erro->setConnection(&dm->Connection);
        erro->ExibirCadTraducaoFK = [](const QString& chave) { ExibirCadTraducaoFK(chave); };
    }
    // Runs after the default hooks are set, so a hook the caller assigns here replaces the
    // default.
    if (inicio.PrepararDataModule)
        inicio.PrepararDataModule(*dm);

    try {
        dm->DataModuleCreate();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        // What escapes the data module's creation goes the way of every other error, and the
        // start-up goes on.
        if (TErro* erro = TErro::Instancia())
            erro->TratarErro(e);
        else
            ErrorMsg(QString::fromUtf8(e.what()));
    }
    QApplication::processEvents();
    if (g_terminando || !criadorJanelaPrincipal())
        return 0;

    QPointer<QWidget> principal = criadorJanelaPrincipal()();
    // The flag is read again because it may be set while the creator runs.
    if (!principal || g_terminando)
        return 0;
    QObject::connect(principal, &QObject::destroyed, qApp, &QCoreApplication::quit);
    principal->show();
    return QApplication::exec();
}
