// The departure lookup on a connection row: a seat pick or "Conexão de horários" opens the legs of
// the connection, unless the schedule is stopped or the connection blocked; the legs' confirmation
// hands their new markings to the caller and closes the lookup as confirmed. The sub-dialog stays
// until the next connection pick or the lookup's end, so the caller's later release reaches its
// holds.

#include "uConsHorarioDlg.h"

#include "DataModule.h"
#include "KyConnect.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uConsHorarioConexaoDlg.h"
#include "uFrameVizoPoltrona.h"

#include <QAction>
#include <QMenu>

namespace {

const QString SMsgParalisadoCx = QStringLiteral("Horário paralisado.");
const QString SMsgBloqueadaCx = QStringLiteral("Conexão de horários bloqueada.");

} // namespace

bool TFConsHorarioDlg::EhConexao() const
{
    return cdsHorario->Active() && !cdsHorario->IsEmpty()
           && cdsHorario->FieldByName(QStringLiteral("Conexao_Id")).AsInteger() != 0;
}

TFConsHorarioConexaoDlg* TFConsHorarioDlg::ConexaoAberta() const
{
    if (!ConsHorarioConexaoDlg || !EhConexao())
        return nullptr;
    return static_cast<TFConsHorarioConexaoDlg*>(ConsHorarioConexaoDlg.data());
}

void TFConsHorarioDlg::criarMenuConexao()
{
    mniConsHorarioConexao = popHorario->addAction(QStringLiteral("Conexão de horários"));
    mniConsHorarioConexao->setObjectName(QStringLiteral("mniConsHorarioConexao"));
    mniConsHorarioConexao->setShortcut(Qt::CTRL | Qt::Key_F8);
    mniConsHorarioConexao->setShortcutContext(Qt::WindowShortcut);
    addAction(mniConsHorarioConexao);
    KyConnect(mniConsHorarioConexao, &QAction::triggered, this, [this] { mniConsHorarioConexaoClick(); });
}

void TFConsHorarioDlg::AtualizarMenuConexao()
{
    if (!mniConsHorarioConexao)
        return;
    const bool conexao = EhConexao() && !ModoEncomenda();
    mniConsHorarioConexao->setVisible(conexao);
    mniConsHorarioConexao->setEnabled(conexao);
}

void TFConsHorarioDlg::mniConsHorarioConexaoClick()
{
    if (!EhConexao())
        return;
    if (AbrirConexao(false))
        setModalResult(mrOk);
}

void TFConsHorarioDlg::VerificarSituacaoConexao()
{
    const QString situacao =
        KyScalar(DM->Connection,
                 QStringLiteral("SELECT   Situacao FROM HorarioConexaoSituacao WHERE HorarioConexao_Id = "
                                ":HorarioConexao_Id ORDER BY Id DESC LIMIT 1"),
                 {{"HorarioConexao_Id", cdsHorario->FieldByName(QStringLiteral("Conexao_Id")).AsInteger()}})
            .toString();
    if (situacao.compare(QStringLiteral("Bloqueada"), Qt::CaseInsensitive) == 0)
        RaiseError(SMsgBloqueadaCx);
}

bool TFConsHorarioDlg::AbrirConexao(bool VerificarParalisado)
{
    const auto campo = [this](const char* f) -> Field& { return cdsHorario->FieldByName(QLatin1String(f)); };
    if (VerificarParalisado && campo("Horario_Paralisado").AsBoolean())
        RaiseError(SMsgParalisadoCx);
    VerificarSituacaoConexao();
    // A new pick replaces the legs of the last one; their holds were handed to the caller.
    delete ConsHorarioConexaoDlg.data();
    auto* c = new TFConsHorarioConexaoDlg(this);
    ConsHorarioConexaoDlg = c;
    c->setWindowTitle(windowTitle() + QStringLiteral(" :: ") + c->windowTitle());
    TFrameVizoPoltrona* f = c->FrameVizoPoltrona;
    f->PodeSobreporReserva = true;
    f->MinMarcacaoPoltrona = MinMarcacaoPoltrona;
    f->MaxMarcacaoPoltrona = MaxMarcacaoPoltrona;
    c->OnMarcarPoltrona = [this](QObject* Sender) { RepassarMarcarPoltrona(Sender); };
    c->OnConfirmar = [this](QObject*) { ConfirmarConexao(); };
    c->Conexao_Id = campo("Conexao_Id").AsInteger();
    c->Viagem_Id = campo("Viagem_Id").AsInteger();
    c->Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    c->Origem_Codigo = edtOrigem_Codigo->Text().trimmed();
    c->Destino_Codigo = edtDestino_Codigo->Text().trimmed();
    c->Embarque_Codigo = edtEmbarque_Codigo->Text().trimmed();
    c->Desembarque_Codigo = edtDesembarque_Codigo->Text().trimmed();
    c->DataHoraSaida = edtDataViagem->AsDate();
    c->Assistente->setActivePage(c->pagMestre);
    if (c->ShowModal() == mrOk)
        return true;
    // Cancelled: its markings were released on its close.
    delete c;
    return false;
}

void TFConsHorarioDlg::RepassarMarcarPoltrona(QObject* Sender)
{
    if (OnMarcarPoltrona)
        OnMarcarPoltrona(Sender);
}

void TFConsHorarioDlg::ConfirmarConexao()
{
    if (!OnConfirmar)
        return;
    if (TFConsHorarioConexaoDlg* c = ConexaoAberta()) {
        if (!cdsMarcacaoConexao) {
            cdsMarcacaoConexao = new TKyClientDataSet(this);
            cdsMarcacaoConexao->setObjectName(QStringLiteral("cdsMarcacaoConexao"));
        }
        cdsMarcacaoConexao->Close();
        cdsMarcacaoConexao->LoadFromDataSet(*c->FrameVizoPoltrona->cdsMarcacaoNova);
    }
    OnConfirmar(this);
}
