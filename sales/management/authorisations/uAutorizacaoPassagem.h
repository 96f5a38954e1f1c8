#pragma once

// The wizard the three ticket authorisations share: the requesting agency among the user's
// sectors, the ticket's keys and the reason on page 1, the ticket found on page 2, and "&Concluir"
// granting after the kind's question and the password. The kind's own texts and checks come from
// its definition (AutorizacoesPassagem.h).

#include "AutorizacoesPassagem.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyCheckBox;
class TKyComboEdit;
class TKyDataSource;
class TKyEdit;
class TKyZReadOnlyQuery;

class TFAutorizacaoPassagem : public TFBaseAssMap {
    Q_OBJECT
public:
    TFAutorizacaoPassagem(TTipoAutorizacao Tipo, QWidget* AOwner);
    ~TFAutorizacaoPassagem() override;

    WizardPage* pagAutorizacao = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtModelo = nullptr;
    TKyEdit* edtSerie = nullptr;
    TKyEdit* edtBilhete = nullptr;
    TKyEdit* edtMotivo = nullptr;
    // The exemption's options (the exemption form only).
    TKyCheckBox* ckbIsentarMulta = nullptr;
    TKyCheckBox* ckbIsentarDiferenca = nullptr;
    TKyCheckBox* ckbTrocarTrecho = nullptr;
    TKyEdit* edtAgenciaSolicitante = nullptr;
    TKyEdit* edtMotivoAutorizacao = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKyZReadOnlyQuery* QPassagem() const { return FPassagem.get(); }

    int FAgencia_Id = 0;
    int FMVDQA50_Id = 0;

    TTipoAutorizacao Tipo() const { return FTipo; }
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // "&Concluir": the options, the question, the password, then the grant.
    void AssistenteFinishButtonClick();

protected:
    void FormShow() override;

private:
    void VerificarPrincipal();
    void LerPassagem();

    TTipoAutorizacao FTipo;
    std::unique_ptr<TKyZReadOnlyQuery> FPassagem;
};
