#pragma once

// "Consulta de ALP": the vouchers of every type by emission period, travel date, agencies, client,
// passenger, situation, number and web authorization, with their values sold and issued; the own
// tickets' and the intermediation totals (per company of the group when grouped), the print, and
// a voucher opened in its own screen. The screen only drives the query of ConsultaAlp.h.

#include "ConsultaAlp.h"
#include "uBaseAssMap.h"

#include <QDateTime>
#include <QHash>

#include <memory>

class QFrame;
class QLabel;
class TextJob;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFConsAlpAgencia : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsAlpAgencia(QWidget* AOwner = nullptr);
    ~TFConsAlpAgencia() override;

    WizardPage* pagAgencias = nullptr;
    WizardPage* pagResultado = nullptr;
    WizardPage* pagResultadoEmpresa = nullptr;

    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKyClientDataSet* cdsAgenciaEmitente = nullptr;
    TKyDataSource* dtsAgenciaEmitente = nullptr;
    TKyDataSource* dtsResultado = nullptr;

    // The parameters page.
    TKyDBComboBox* cbxInformatizada = nullptr;
    TKyDBComboBox* cbxSituacao = nullptr;
    TKyDBEdit* edtNumero = nullptr;
    TKywwDBDateTimePicker* edtDataEmissao_Inicial = nullptr;
    TKywwDBDateTimePicker* edtDataEmissao_Final = nullptr;
    TKywwDBDateTimePicker* edtDataViagem_Inicial = nullptr;
    TKywwDBDateTimePicker* edtDataViagem_Final = nullptr;
    TKyDBComboEdit* edtCliente_CPF_CNPJ = nullptr;
    TKyDBEdit* edtPassageiro_Nome = nullptr;
    QWidget* grpImpressoManual = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyDBComboEdit* edtAgenciaDestino_Codigo = nullptr;
    TKyDBCheckBox* chkConsiderarContestadas = nullptr;
    TKyDBCheckBox* chkResultadoPorEmpresa = nullptr;
    TKyDBComboEdit* edtEmpresa_Codigo = nullptr;
    TKyDBEdit* edtNumeroAutorizacao = nullptr;
    TKyDBCheckBox* chkExibirpagtoLink = nullptr;

    // The agencies page.
    TKywwDBNavigator* navAgenciaEmitente = nullptr;
    TKywwNavButton* navAgenciaEmitenteNova = nullptr;
    TKywwNavButton* navAgenciaEmitenteUF = nullptr;
    TKywwNavButton* navAgenciaEmitenteGrupo = nullptr;
    TKywwNavButton* navAgenciaEmitenteLimpar = nullptr;
    TKyDBGrid* grdAgenciaEmitente = nullptr;

    // The result pages.
    TKywwDBNavigator* navResultado = nullptr;
    TKywwNavButton* navResultadoAtualizar = nullptr;
    TKywwNavButton* navResultadoImprimir = nullptr;
    TKywwNavButton* navResultadoDetalhe = nullptr;
    TKywwNavButton* navResultadoFormaPagamento = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    QFrame* pnlTotal = nullptr;
    TKywwDBNavigator* navResultadoEmpresa = nullptr;
    TKywwNavButton* navResultadoEmpresaAtualizar = nullptr;
    TKywwNavButton* navResultadoEmpresaDetalhe = nullptr;
    TKyDBGrid* grdResultadoEmpresa = nullptr;
    QFrame* pnlTotalEmpresa = nullptr;
    // The value labels of both totals panels, by their object names.
    QHash<QString, QLabel*> FValoresTotal;

    // The open result ("QResultado"); none before the first query.
    TKyZReadOnlyQuery* QResultado() const { return FResultado.get(); }
    const TTotaisConsultaAlp& Totais() const { return FTotais; }
    const TTotaisEmpresaConsultaAlp& TotaisEmpresa() const { return FTotaisEmpresa; }
    bool MostrarTotalizacao() const { return FMostrarTotalizacao; }

    void Preparar() override;
    // Exactly one result page: by company while "Agrupar por empresa" is checked.
    void HabilitarPaginas() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    // The filter of the parameters page and the agency list as they stand.
    TFiltroConsultaAlp Filtro() const;
    // Runs the query of the filter behind the wait window, shows its first row and its totals.
    void Consultar();

    void edtCliente_CPF_CNPJButtonClick();
    void edtAgenciaEmitente_CodigoButtonClick();
    void edtAgenciaDestino_CodigoButtonClick();
    void edtEmpresa_CodigoButtonClick();
    void navAgenciaEmitenteNovaClick();
    void grdAgenciaEmitenteEditButtonClick();
    void navAgenciaEmitenteUFClick();
    void navAgenciaEmitenteGrupoClick();
    void navAgenciaEmitenteLimparClick();
    // "Atualizar": the same statement and values again.
    void navResultadoAtualizarClick();
    void navResultadoImprimirClick();
    // "Detalhe da ALP" and a double click: the row's voucher in its own screen.
    void AbrirAlpAtual();
    void navResultadoFormaPagamentoClick();

    // The print of the result as the preview shows it, with the moment of its header.
    void MontarImpressao(TextJob& Job, const QDateTime& Agora);

protected:
    void FormCreate() override;

private:
    void criarParametros();
    void criarAgencias();
    void criarResultados();
    void verificarParametros();
    void porEmpresaMudou();
    void pagamentoLinkMudou();
    // The section search into the code and name of the prefix.
    void secaoEscolhida(const char* Prefixo);
    void mostrarTotais();
    // "Detalhe da ALP" is offered while the current row's screen is in the program.
    void atualizarDetalhe();

    std::unique_ptr<TKyZReadOnlyQuery> FResultado;
    bool FMostrarTotalizacao = false;
    TTotaisConsultaAlp FTotais;
    TTotaisEmpresaConsultaAlp FTotaisEmpresa;
};

// Brings the open screen to the front, or creates and shows one.
TFConsAlpAgencia* ExibirConsAlpAgencia();
// Registers the opener "ExibirConsAlpAgencia" (the main menu's "Consultar ALP").
void RegistrarConsultaAlp();
