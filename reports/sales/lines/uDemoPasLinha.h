#pragma once

// "Demonstrativo de passagens por linha": the parameters (line, company, sale period, authority,
// which tickets), the RMD types, the lines by line group, and the rows per line and direction
// with "Tipo" breaking one down by ticket type. The engine (DemoPasLinha.h) holds the figures.

#include "DemoPasLinha.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaGrupoLinha;
class TPaginaTipoRmd;

class TFDemoPasLinha : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoPasLinha(QWidget* AOwner = nullptr);
    ~TFDemoPasLinha() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtDataVenda_Inicial = nullptr;
    TKyEdit* edtDataVenda_Final = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyRadioGroup* radFiltro = nullptr;

    TPaginaTipoRmd* TiposRmd = nullptr;
    WizardPage* pagTipoRmd = nullptr;
    TPaginaGrupoLinha* Linhas = nullptr;
    WizardPage* pagGrupoLinha = nullptr;
    TKyClientDataSet* cdsGrupoLinha = nullptr;
    WizardPage* pagDemo = nullptr;
    TKyClientDataSet* cdsLinha = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKywwDBNavigator* navHorario = nullptr;
    TKywwNavButton* navHorarioAtualizar = nullptr;
    TKywwNavButton* navHorarioTipoPassagem = nullptr;
    TKyDBGrid* grdHorario = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void ValidarParametros();
    void ProcessarDemonstrativo();
    void navHorarioAtualizarClick();
    void navHorarioTipoPassagemClick();
    void HabilitarControles();

    TParametrosPasLinha Parametros() const;

private:
    TKyDataSource* dtsDados = nullptr;
    TKyEventos FEventos;
};

TFDemoPasLinha* ExibirDemoPasLinha();
// The opener of the main menu's item, registered once at the program's start.
void RegistrarDemoPasLinha();
