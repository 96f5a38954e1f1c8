#pragma once

// The parameters the administrators released to users (the parameter and its classification
// both released): one parameter found at a time, its value typed in the editor its type asks
// for and checked by type before it is saved, and its section list. Parameters are neither
// created nor deleted here; a change is the shared row's, for every user at once.

#include "uBaseAssDBMap.h"

class QLabel;
class TKyComboBox;
class TKyDBEdit;
class TKyEdit;
class TFConfigParametroUsuario;
class TKyMaskEdit;
class TPaginaSecoesParametro;

class TFConfigParametroUsuario : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFConfigParametroUsuario(QWidget* AOwner = nullptr);

    void Preparar() override;

    // The current parameter's type (0 when it has none), the decimals of the value edit and the
    // kind of its key filter.
    int FTipo = 0;
    int FDecimais = 0;
    int FFiltro = 0;

    TKyDBEdit* edtParametroClassificacao_Id = nullptr;
    TKyEdit* edtValor = nullptr;
    TKyMaskEdit* medValor = nullptr;
    TKyComboBox* cbxValor = nullptr;
    TPaginaSecoesParametro* Secoes = nullptr;

    void navMestreLocalizarClick();
    // The editor of the current parameter's type, showing its stored value.
    void ConfigurarEditorValor();
    // A key typed into the value edit; false when it is refused or swallowed.
    bool FiltrarTeclaValor(QChar& Key);
    // The editor's text into Valor when it differs from the stored one.
    void GravarValorEditor();
    void VerificarValorParametro();

protected:
    void FormCreate() override;

private:
    QString textoEditor() const;
    bool m_configurando = false;
};

TFConfigParametroUsuario* ExibirConfigParametroUsuario();
