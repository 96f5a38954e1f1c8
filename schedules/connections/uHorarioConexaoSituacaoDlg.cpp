/*
 * Records a new situation and its reason for a schedule connection, writing while the dialog
 * closes. FormCloseQuery checks the input and, for a single connection, appends it to the history;
 * ExecutarHorarioConexaoSituacaoDlg sets the id before showing the dialog and copies the choice
 * out after OK.
 */
#include "uHorarioConexaoSituacaoDlg.h"

#include "ConexoesHorario.h"
#include "DataModule.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"

#include <memory>

TFHorarioConexaoSituacaoDlg::TFHorarioConexaoSituacaoDlg(QWidget* AOwner) : TFBaseSituacaoDlg(AOwner)
{
    setObjectName(QStringLiteral("FHorarioConexaoSituacaoDlg"));
    setWindowTitle(QStringLiteral("Situação da conexão de horários"));
    pagMestre->setTitle(QStringLiteral("Situação"));
    pagMestre->setSubtitle(QStringLiteral("Situação da conexão de horários."));
    MontarSituacao({QStringLiteral("Normal"), QStringLiteral("Bloqueada"), QStringLiteral("Cancelada")}, "edtObs",
                   "Motivo", 100);
    edtObs = edtNota;
    edtObs->setValidateOnExit(false);
}

void TFHorarioConexaoSituacaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseSituacaoDlg::FormCloseQuery(CanClose);
    // The base class decides first: a refused or cancelled close leaves before anything is checked
    // or written.
    if (!CanClose || ModalResult() != mrOk)
        return;
    VerificarSituacao();
    edtObs->Validate();
    // With 0 the input has still been checked, but nothing is written; the caller takes the choice
    // from Resultado.
    if (HorarioConexao_Id == 0)
        return;
    // Written before the cache is invalidated, so that a reload finds the new situation.
    IncluirSituacaoConexao(DM->Connection, HorarioConexao_Id, cbxSituacao->Text(), edtObs->Text(),
                           GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
    // A confirmed connection is what the sales screens read from the cache.
    if (KyScalar(DM->Connection, QStringLiteral("SELECT Confirmado FROM HorarioConexao WHERE Id = :Id"),
                 {{"Id", HorarioConexao_Id}})
            .toInt()
        != 0)
        DM->InvalidarHorarioCache();
}

bool ExecutarHorarioConexaoSituacaoDlg(QWidget* Parent, int HorarioConexao_Id, THorarioConexaoSituacao& Resultado)
{
    std::unique_ptr<TFHorarioConexaoSituacaoDlg> dlg(CreateForm<TFHorarioConexaoSituacaoDlg>(Parent));
    dlg->HorarioConexao_Id = HorarioConexao_Id;
    if (dlg->ShowModal() != mrOk)
        return false;
    Resultado.Situacao = dlg->cbxSituacao->Text();
    Resultado.Obs = dlg->edtObs->Text();
    return true;
}
