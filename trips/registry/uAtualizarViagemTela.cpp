// The trip update engine's operations as the screens run them: silent, or with the listed trips
// and the operation's question, then the progress window with Cancel (the wait cursor over an
// empty list) while the engine works, and "Operação concluída com sucesso." when it is done.

#include "DataSet.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "uAtualizarViagem.h"
#include "uMsgDadosDlg.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

const QString SAguarde = QStringLiteral("Aguarde enquanto o sistema processa os dados...");
const QString SOperacaoConcluida = QStringLiteral("Operação concluída com sucesso.");

// Runs one engine operation f over the listed trips. The engine object lives just for this call,
// and f picks the method to run on it once the trips and options are set. The callbacks given to
// it hold references to this function's locals, so they must not be kept beyond the call.
template <typename F> void Rodar(const QList<int>& Viagens, bool Silencio, bool EnviarLote, F f)
{
    TAtualizarViagem a;
    a.Viagens = Viagens;
    a.EnviarLote = EnviarLote;
    // No callbacks are set on this path, so no list, question, progress window or closing message
    // comes from here. An exception from the operation goes straight to the caller.
    if (Silencio) {
        f(a);
        return;
    }
    TKyProgressDlg progresso;
    // Both flags are set inside Perguntar and read after it: cursor tells the cleanup what to
    // undo, confirmado tells whether the user agreed to the operation.
    bool cursor = false;
    bool confirmado = false;
    // Runs on an exception too, so a failing operation leaves neither the progress window nor the
    // wait cursor behind. Qt keeps override cursors on a stack, so one is restored just when this
    // call pushed it; otherwise another caller's cursor would be popped.
    const auto fechar = qScopeGuard([&] {
        if (cursor)
            QApplication::restoreOverrideCursor();
        progresso.Close();
    });
    // Returning false tells the engine that the user declined. In that case neither the window nor
    // the cursor has been touched and confirmado stays false.
    a.Perguntar = [&](DataSet& Lista, const QString& Pergunta) {
        if (!MsgDadosConfirmacao(&Lista, 450, 400, Pergunta))
            return false;
        confirmado = true;
        // An empty list gives the progress bar no range to count, hence the cursor instead.
        if (Lista.IsEmpty()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            cursor = true;
        } else {
            progresso.setCaption(SAguarde);
            progresso.setShowCancel(true);
            progresso.setMin(0);
            // The range follows the list shown to the user: 12 listed trips give a bar from 0 to
            // 12, moved on by the Passo callback.
            progresso.setMax(Lista.RecordCount());
            progresso.Show();
        }
        return true;
    };
    a.Passo = [&progresso] { progresso.StepIt(true); };
    f(a);
    // Reached just when the operation returned without an exception; a declined question ends
    // without a message.
    if (confirmado)
        InfoMsg(SOperacaoConcluida);
}

} // namespace

void TAtualizarViagem::ClassConfirmarViagem(const QList<int>& Viagens, bool Silencio, bool EnviarLote)
{
    // The Class methods differ in the engine method they name and in EnviarLote: those without a
    // batch choice of their own pass false to Rodar.
    Rodar(Viagens, Silencio, EnviarLote, [](TAtualizarViagem& a) { a.ConfirmarViagem(); });
}
void TAtualizarViagem::ClassAtualizarTipoVeiculo(const QList<int>& Viagens, bool Silencio)
{
    Rodar(Viagens, Silencio, false, [](TAtualizarViagem& a) { a.AtualizarTipoVeiculo(); });
}
void TAtualizarViagem::ClassAtualizarVizoPoltrona(const QList<int>& Viagens, bool Silencio)
{
    Rodar(Viagens, Silencio, false, [](TAtualizarViagem& a) { a.AtualizarVizoPoltrona(); });
}
void TAtualizarViagem::ClassAtualizarIntermediaria(const QList<int>& Viagens, bool Silencio)
{
    Rodar(Viagens, Silencio, false, [](TAtualizarViagem& a) { a.AtualizarIntermediaria(); });
}
void TAtualizarViagem::ClassAdicionarSituacao(const QList<int>& Viagens, bool Silencio, const QString& Situacao,
                                              const QString& TipoBloqueio, const QString& Obs, int Secc_Id)
{
    // Capturing the arguments by reference works because Rodar calls the lambda before it returns.
    Rodar(Viagens, Silencio, false,
          [&](TAtualizarViagem& a) { a.AdicionarSituacao(Situacao, TipoBloqueio, Obs, Secc_Id); });
}
void TAtualizarViagem::ClassAtualizarItem(const QList<int>& Viagens, bool Silencio, bool EnviarLote)
{
    Rodar(Viagens, Silencio, EnviarLote, [](TAtualizarViagem& a) { a.AtualizarItem(); });
}
void TAtualizarViagem::ClassAtualizarItem_V2(const QList<int>& Viagens, bool Silencio, bool EnviarLote)
{
    Rodar(Viagens, Silencio, EnviarLote, [](TAtualizarViagem& a) { a.AtualizarItem_V2(); });
}
void TAtualizarViagem::ClassAtualizarTempo(const QList<int>& Viagens, bool Silencio, bool EnviarLote)
{
    Rodar(Viagens, Silencio, EnviarLote, [](TAtualizarViagem& a) { a.AtualizarTempo(); });
}
void TAtualizarViagem::ClassAtualizarRestricao(const QList<int>& Viagens, bool Silencio)
{
    Rodar(Viagens, Silencio, false, [](TAtualizarViagem& a) { a.AtualizarRestricao(); });
}
void TAtualizarViagem::ClassAtualizarCamaMotorista(const QList<int>& Viagens, bool Silencio)
{
    Rodar(Viagens, Silencio, false, [](TAtualizarViagem& a) { a.AtualizarCamaMotorista(); });
}
void TAtualizarViagem::ClassAtualizarPoltronaEspecial(const QList<int>& Viagens, bool Silencio)
{
    Rodar(Viagens, Silencio, false, [](TAtualizarViagem& a) { a.AtualizarPoltronaEspecial(); });
}
void TAtualizarViagem::ClassAtualizarRestricao_V2(const QList<int>& Viagens, bool Silencio, bool)
{
    Rodar(Viagens, Silencio, false, [](TAtualizarViagem& a) { a.AtualizarRestricao_V2(); });
}
void TAtualizarViagem::ClassAtualizarCamaMotoristav2(const QList<int>& Viagens, bool Silencio)
{
    Rodar(Viagens, Silencio, false, [](TAtualizarViagem& a) { a.AtualizarCamaMotoristav2(); });
}
void TAtualizarViagem::ClassAtualizarPoltronaEspecial_V2(const QList<int>& Viagens, bool Silencio, bool)
{
    Rodar(Viagens, Silencio, false, [](TAtualizarViagem& a) { a.AtualizarPoltronaEspecial_V2(); });
}
