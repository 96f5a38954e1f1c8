#pragma once

// The frame the electronic boarding-ticket report and the travel-insurance sales statement share:
// the parameters (company "Agenciadora", granting authority, line, agency, the period and which
// situations), the agency list and the line list, the page check, and the result page whose grid
// copies, counts and exports (F2). A line code locks the company and the authority and passes
// the line page over. Each form gives its result's fields and statement (EmbarqueSeguroViagem.h).

#include "EmbarqueSeguroViagem.h"
#include "uBaseAssMap.h"

#include "KyEventos.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TKyRadioGroup;
class TPaginaAgencias;
class TPaginaGrupoLinha;
struct TVarianteAgencias;

class TFBaseRelEmbarqueSeguro : public TFBaseAssMap {
    Q_OBJECT
public:
    ~TFBaseRelEmbarqueSeguro() override;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyRadioGroup* rgbTipoFiltro = nullptr;

    TPaginaAgencias* Agencias = nullptr;
    WizardPage* pagAgencia = nullptr;
    TPaginaGrupoLinha* Linhas = nullptr;
    WizardPage* pagGrupoLinha = nullptr;
    WizardPage* pagDemo = nullptr;
    TKyClientDataSet* cdsDemo = nullptr;
    TKyDataSource* dtsDemo = nullptr;
    TKyDBGrid* cxGridVoucher = nullptr;
    TKyDBGridFooter* Rodape = nullptr;
    TKyGridComandos* popVoucher = nullptr;

    void FormCreate() override;
    void Preparar() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosEmbarqueSeguro Parametros();
    // The parameter page's checks, in the kit's order.
    void VerificarParametros();
    // The result afresh: emptied, the statement on the main connection row by row, "Nenhum
    // registro encontrado." when it brings none.
    void CarregarDemo();

protected:
    TFBaseRelEmbarqueSeguro(QWidget* AOwner, const TVarianteAgencias& VarianteAgencias, const char* SubtituloDemo,
                            bool Detalhes);
    virtual void PrepararDemo(TKyClientDataSet& Demo) = 0;
    virtual QString SqlDemo(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds) = 0;
    // After a load that brought rows: the footer's summaries.
    virtual void Resumir() = 0;
    // The navigator above the result grid, when the form has one.
    class TKywwDBNavigator* NavResultado = nullptr;

private:
    void disponibilidadeLinhas();
    TKyEventos FEventos; // the last member
};
