#pragma once

// "Lançamento do movimento de ocorrência": an agency's debit or credit of one day and company, its
// value signed by its type, confirmed (F9) with the user's password unless the partner closing
// already holds the day, and back to pending only on its own day.

#include "DateTime.h"
#include "KyEventos.h"
#include "uBaseAssDBMap.h"

#include <functional>

class TKyDBComboEdit;
class TKyDBEdit;

class TFCadOcorrenciaMovimento : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadOcorrenciaMovimento(QWidget* AOwner = nullptr);
    void Preparar() override;
    void navMestreLocalizarClick();
    void edtEmpresa_CodigoButtonClick();
    void edtSeccionamento_CodigoButtonClick();
    void edtAgente_CodigoButtonClick();
    void edtOcorrenciaTipo_IdButtonClick();
    // The value's sign after the type.
    void VerificaValor();
    void mniConfirmarClick();
    void mniVoltarPendenteClick();

    // The workstation's date, which "Voltar pendente" compares with the movement's day.
    std::function<TDateTime()> Hoje = [] { return TDateTime::today(); };

    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBEdit* edtDataMovimento = nullptr;
    TKyDBEdit* edtDataHoraRegistro = nullptr;
    TKyDBComboEdit* edtEmpresa_Codigo = nullptr;
    TKyDBEdit* edtEmpresa_NomeUsual = nullptr;
    TKyDBComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyDBEdit* edtSeccionamento_Nome = nullptr;
    TKyDBComboEdit* edtAgente_Codigo = nullptr;
    TKyDBEdit* edtAgente_Nome = nullptr;
    TKyDBComboEdit* edtOcorrenciaTipo_Id = nullptr;
    TKyDBEdit* edtOcorrenciaTipo_Descricao = nullptr;
    TKyDBEdit* edtOcorrenciaTipo_Tipo = nullptr;
    TKyDBEdit* edtValor = nullptr;
    TKyDBEdit* edtObservacao = nullptr;
    TKyDBEdit* edtUsuario_Nome = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniVoltarPendente = nullptr;

protected:
    void FormCreate() override;

private:
    int MovimentoAtual() const;

    TDateTime FAbertura;
    TKyEventos FEventosMovimento; // the last member
};

TFCadOcorrenciaMovimento* ExibirCadOcorrenciaMovimento();
