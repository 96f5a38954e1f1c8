#pragma once

// "Relatório de passagens marcadas": for a sale or travel period, the booked tickets counted by
// class per chosen break, listed, their benefit tickets, and the boarding fee and toll per issuing
// agency; narrowed by the main page and the agency, RMD-type, line-group, region, state, locality
// and section lists. Every statement shares the common ticket filter of PassagemMarcada.h.

#include "PassagemMarcada.h"
#include "uBaseAssMap.h"
#include "uLayoutPagina.h"

#include <QString>

#include <vector>

class QAction;
class QMenu;
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaAgencias;
class TPaginaGrupoLinha;
class TPaginaOrigemDestino;
class TPaginaTipoRmd;
class TPrincipalRelPassagem;

class TFRelPassagemMarcada : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelPassagemMarcada(QWidget* AOwner = nullptr);
    ~TFRelPassagemMarcada() override;

    TPrincipalRelPassagem* Principal = nullptr;
    TKyRadioGroup* radAgruparPor = nullptr;
    TKyRadioGroup* rgbOrdernar = nullptr;
    TKyRadioGroup* rgbTipoIdoso = nullptr;
    TKyComboEdit* edtOperadorCodigo = nullptr;
    TKyEdit* edtOperadorNome = nullptr;
    TKyCheckBox* chkListaEmbarcado = nullptr;

    TPaginaAgencias* Agencias = nullptr;
    TPaginaTipoRmd* TiposRmd = nullptr;
    TPaginaGrupoLinha* GruposLinha = nullptr;
    TPaginaOrigemDestino* Regioes = nullptr;
    TPaginaOrigemDestino* Estados = nullptr;
    TPaginaOrigemDestino* Localidades = nullptr;
    TPaginaOrigemDestino* Seccionamentos = nullptr;

    WizardPage* pagTotal = nullptr;
    TKyClientDataSet* cdsTotal = nullptr;
    TKyDBGrid* grdTotal = nullptr;
    TKywwNavButton* navTotalAtualizar = nullptr;
    TKywwNavButton* navTotalImprimir = nullptr;

    WizardPage* pagPassagem = nullptr;
    TKyClientDataSet* cdsPassagem = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    TKyDBGridFooter* grdPassagemRodape = nullptr;
    TKywwNavButton* navPassagemAtualizar = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;
    TKywwNavButton* navPassagemImprimir = nullptr;
    TKywwNavButton* navPassagemExportar = nullptr;
    QMenu* popPassagem = nullptr;
    QAction* mniExportar = nullptr;

    // A benefit, fee or toll page: its list, grid, navigator and the read-only totals below.
    struct TPaginaResultado {
        WizardPage* Pagina = nullptr;
        TKyClientDataSet* Dados = nullptr;
        TKyDataSource* Fonte = nullptr;
        TKyDBGrid* Grade = nullptr;
        TKywwDBNavigator* Nav = nullptr;
    };
    TPaginaResultado Idoso, Deficiente, Jovem, EstudanteParcial, TaxaEmb, Pedagio;
    WizardPage* pagIdoso = nullptr;
    WizardPage* pagDeficiente = nullptr;
    WizardPage* pagJovem = nullptr;
    WizardPage* pagEstudanteParcial = nullptr;
    WizardPage* pagTaxaEmb = nullptr;
    WizardPage* pagPedagio = nullptr;
    TKyClientDataSet* cdsIdoso = nullptr;
    TKyClientDataSet* cdsDeficiente = nullptr;
    TKyClientDataSet* cdsJovem = nullptr;
    TKyClientDataSet* cdsEstudanteParcial = nullptr;
    TKyClientDataSet* cdsIdosoPorAgencia = nullptr;
    TKyClientDataSet* cdsTaxaEmb = nullptr;
    TKyClientDataSet* cdsPedagio = nullptr;
    TKywwNavButton* navIdosoAtualizar = nullptr;
    TKywwNavButton* navIdosoDetalhes = nullptr;
    TKywwNavButton* navIdosoImprimir = nullptr;
    QMenu* popIdosoImprimir = nullptr;
    QAction* mniRelatorioIdoso = nullptr;
    QAction* mniRelatorioIdosoAgencia = nullptr;
    TKywwNavButton* navDeficienteImprimir = nullptr;
    TKywwNavButton* navEstudanteParcialDetalhes = nullptr;
    TKywwNavButton* navTaxaEmbAtualizar = nullptr;
    TKywwNavButton* navImprimirTaxaEmb = nullptr;
    TKywwNavButton* navPedagioAtualizar = nullptr;
    TKywwNavButton* navPedagioImprimir = nullptr;
    TKyEdit* edtQtdIdosoGratuito = nullptr;
    TKyEdit* edtAdicionaisIdosoGratuito = nullptr;
    TKyEdit* edtQtd50PorcentoIdoso = nullptr;
    TKyEdit* edtTarifa50PorcentoIdoso = nullptr;
    TKyEdit* edtAdicionais50PorcentoIdoso = nullptr;
    TKyEdit* edtQtdJovemGratuito = nullptr;
    TKyEdit* edtAdicionaisJovemGratuito = nullptr;
    TKyEdit* edtQtd50PorcentoJovem = nullptr;
    TKyEdit* edtTarifa50PorcentoJovem = nullptr;
    TKyEdit* edtAdicionais50PorcentoJovem = nullptr;
    TKyEdit* edtQtdDeficiente = nullptr;
    TKyEdit* edtAdicionaisDeficiente = nullptr;
    TKyEdit* edtEstudanteParcial_QtdTotal = nullptr;
    TKyEdit* edtEstudanteParcial_TotalTarifa = nullptr;
    TKyEdit* edtEstudanteParcial_TotalAdicionais = nullptr;
    TKyEdit* edtTotalTaxaEmb = nullptr;
    TKyEdit* edtPedagioTotal = nullptr;

    // The description typed at the last print of the totals, offered at the next.
    QString DetalhesRelatorio;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // The checks of a page left forward.
    void ValidarPagina(WizardPage* Pagina);
    TParametrosPassagemMarcada Parametros();

    void CarregarTotalizacao();
    void navTotalizacaoImprimirClick();
    void CarregarPassagens();
    void navPassagemDetalhesClick();
    void navPassagemImprimirClick();
    void navPassagemExportarClick();
    void CarregarIdosos();
    void CarregarIdososPorAgencia();
    void CarregarDeficientes();
    void CarregarJovens();
    void CarregarEstudanteParcial();
    void CarregarTaxaEmbarque();
    void CarregarPedagio();
    void navImprimirTaxaEmbClick();
    void navPedagioImprimirClick();
    // Prints a stored report with the list as its data, on the main connection.
    void ImprimirRelatorio(int Relatorio, TKyClientDataSet* Dados);

private:
    void montarTotal();
    void montarPassagem();
    void montarBeneficios();
    void montarTaxaPedagio();
    TPaginaResultado pagina(const char* Nome, const char* Titulo, const char* Subtitulo, const char* Lista,
                            std::vector<TKyLayoutRow> Totais, bool Navegador);
    // One benefit list loaded, with the personal-data rule and its log entry.
    int carregarBeneficio(int Beneficio, TPaginaResultado& Pagina, const std::vector<TKyEdit*>& Totais,
                          bool ErroSeVazio);
};

TFRelPassagemMarcada* ExibirRelPassagemMarcada();
