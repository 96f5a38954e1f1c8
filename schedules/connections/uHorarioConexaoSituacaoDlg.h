#pragma once

// "Situação da conexão de horários": a new situation ("Normal", "Bloqueada", "Cancelada") and its
// reason, for one connection (appended to its history on OK) or for the console's marked ones.

#include "uBaseSituacaoDlg.h"
#include "uRegistros.h"

class TFHorarioConexaoSituacaoDlg : public TFBaseSituacaoDlg {
    Q_OBJECT
public:
    explicit TFHorarioConexaoSituacaoDlg(QWidget* AOwner = nullptr);

    // The reason ("Motivo", at most 100 characters).
    TKyEdit* edtObs = nullptr;
    // The connection it is opened for; 0 for several.
    int HorarioConexao_Id = 0;

    void FormCloseQuery(bool& CanClose) override;
};

// The dialog over a connection: on OK the chosen situation is appended to its history (a refusal,
// such as "Esta situação já está ativa.", is shown and the dialog stays for another choice); true
// with the record filled once one is appended. With HorarioConexao_Id 0 the dialog only hands the
// choice back.
bool ExecutarHorarioConexaoSituacaoDlg(QWidget* Parent, int HorarioConexao_Id, THorarioConexaoSituacao& Resultado);
