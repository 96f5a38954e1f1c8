#pragma once

// "Consultar devolução de passagem": the ticket refunds of a period on four pages by how the money
// goes back ("Dinheiro", "Solicitação", "SCD baixadas", "SCD emitidas"), the manual write-off of
// a card refund on "Solicitação", the refunded payments of a row and the row's ticket. The query
// and the write-off are ConsultaDevolucao.h's and BaixaManualReembolso.h's.

#include "ConsultaDevolucao.h"
#include "DateTime.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <memory>

class QAction;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;

class TFormConsDevolucaoPassagem : public TFBaseAssMap {
    Q_OBJECT
public:
    // Hoje: the workstation's day (the dates' default and the limit of "Data futura").
    explicit TFormConsDevolucaoPassagem(QWidget* AOwner = nullptr, TDateTime Hoje = TDateTime::today());

    WizardPage* pagDinheiro = nullptr;
    WizardPage* pagSolicitacao = nullptr;
    WizardPage* pagSCDBaixadas = nullptr;
    WizardPage* pagSCDEmitidas = nullptr;

    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyEdit* edtNumero = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtAgenteEmitente_Codigo = nullptr;
    TKyEdit* edtAgenteEmitente_Nome = nullptr;
    TKyComboEdit* edtDevolucaoPassagemTipo_Id = nullptr;
    TKyEdit* edtDevolucaoPassagemTipo_Descricao = nullptr;
    TKyEdit* edtEstabelecimentoCodigo = nullptr;
    TKyComboEdit* edtPessoa_CPFCNPJ_Cliente = nullptr;
    TKyEdit* edtPessoa_Nome_Cliente = nullptr;

    TKyClientDataSet* cdsResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    // One per result page, in page order.
    TKyDBGrid* Grades[4] = {};
    TKyDBGridFooter* Rodapes[4] = {};
    TKyGridComandos* Comandos[4] = {};
    TKywwNavButton* btnAtualizar[4] = {};
    TKywwNavButton* btnDetalhes[4] = {};
    TKywwNavButton* btnBaixaManual = nullptr;
    QAction* actDetalhesPagamento = nullptr;
    int Cliente_Id() const { return FCliente_Id; }

    devolucao::TParametrosDevolucao Parametros() const;
    void Preparar() override;
    void ValidarParametros();
    void Consultar();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void BaixaManual();
    void DetalhesPagamento();
    void DetalhesPassagem();

    void edtPessoa_CPFCNPJ_ClienteButtonClick();
    void edtPessoa_CPFCNPJ_ClienteValidate();

protected:
    void FormCreate() override;

private:
    int pagina(WizardPage* Pagina) const;
    // The page's rows in view, its subtitle, its footer and its columns.
    void mostrarPagina(int Pagina);
    void ConfigurarGrade(int Pagina);

    TDateTime FHoje;
    int FCliente_Id = 0;
    TKyEventos FEventos;
};

TFormConsDevolucaoPassagem* ExibirConsDevolucaoPassagem();
