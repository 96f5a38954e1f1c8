#pragma once

// The system parameters as the administrators keep them: the list of every parameter with a
// classification filter, one parameter's name, type, value, description, classification and
// release flags, and the sections the parameter is limited to (none: every section). Secret values
// are shown masked; typing replaces them.

#include "uBaseAssDBMap.h"

class TKyComboEdit;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;
class TKyDBLookupComboBox;
class TKyEdit;
class TPaginaSecoesParametro;

class TFCadParametro : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadParametro(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagParametros = nullptr;
    TKyComboEdit* edtFiltroClassificacao = nullptr;
    TKyEdit* edtFiltroClassificacaoDescricao = nullptr;
    TKyDBGrid* grdParametros = nullptr;
    TKywwDBNavigator* navParametros = nullptr;
    TKyDBEdit* edtNome = nullptr;
    TKyDBEdit* edtValor = nullptr;
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBComboEdit* edtParametroClassificacao_ID = nullptr;
    TKyDBLookupComboBox* cbxParametroTipo_ID = nullptr;
    TKyZDataSet* dsTipos = nullptr;
    TKyDataSource* dtsTipos = nullptr;
    TPaginaSecoesParametro* Secoes = nullptr;

    // The save checks in their order: the first that fails shows its message, focuses its
    // control and stops the save silently.
    void VerificarCamposParametro();
    void edtParametroClassificacao_IDButtonClick();
    void edtFiltroClassificacaoButtonClick();
    void edtFiltroClassificacaoValidate();

protected:
    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void filtrarClassificacao(int Id);
};

TFCadParametro* ExibirCadParametro();

// What the parameter screens share of the secret values: the value shown masked, typing the mask
// back changes nothing, and the audit rows keep a marker.
void ProtegerValorSecreto(TKyZDataSet& Parametros);
// The name typed trimmed, refused when it is no identifier ("Valor inválido no campo '%s'").
void VerificarNomeParametro(Field& Sender, const QString& Text);
