#pragma once

// "Consulta e recebimento de títulos - Contas à receber": the titles of the parameters with their
// interest to the payment day (ConsultaContasReceber.h), ordinary titles first and the doubtful
// group after them, totalled by situation and by selection; from the list the selected titles are
// received (or a paid one's receipt shown), one opened in the titles registry, marked or unmarked
// as doubtful, written to a bank remittance file and handed over to the finance system or settled
// there.

#include "ConsultaContasReceber.h"
#include "uExibirContaReceber.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class QAction;
class QLabel;
class QMenu;
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKywwNavButton;

class TFConsRecebCtaRec : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsRecebCtaRec(QWidget* AOwner = nullptr);

    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsContasReceber = nullptr;
    TKyDataSource* dtsContasReceber = nullptr;

    TKyEdit* edtNumero = nullptr;
    TKyComboEdit* edtTipoDocumento_Id = nullptr;
    TKyEdit* edtTipoDocumento_Descricao = nullptr;
    TKyComboBox* cbxTipoContrato = nullptr;
    TKywwDBDateTimePicker* edtDataPagamento = nullptr;
    TKyComboEdit* edtResponsavel_Codigo = nullptr;
    TKyEdit* edtResponsavel_Nome = nullptr;
    TKyComboEdit* edtLocalidade_Id = nullptr;
    TKyEdit* edtLocalidade_Nome = nullptr;
    TKyComboEdit* edtCliente_Id = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    TKyEdit* edtCliente_CPFCNPJ = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtContrato_Id = nullptr;
    TKyEdit* edtContrato_Numero = nullptr;
    TKyEdit* edtContrato_Emissao = nullptr;
    TKyEdit* edtContrato_AprovadoEm = nullptr;
    TKyEdit* edtContrato_Tipo = nullptr;
    TKyEdit* edtContrato_Situacao = nullptr;
    TKyComboEdit* edtFatura_Id = nullptr;
    TKyEdit* edtFatura_Numero = nullptr;
    TKyEdit* edtFatura_Emissao = nullptr;
    TKyEdit* edtFatura_AprovadoEm = nullptr;
    TKyEdit* edtFatura_Total = nullptr;
    TKyEdit* edtFatura_Situacao = nullptr;
    TKywwDBDateTimePicker* edtLancamentoInicial = nullptr;
    TKywwDBDateTimePicker* edtLancamentoFinal = nullptr;
    TKywwDBDateTimePicker* edtVencimentoInicial = nullptr;
    TKywwDBDateTimePicker* edtVencimentoFinal = nullptr;
    TKywwDBDateTimePicker* edtRecebimentoInicial = nullptr;
    TKywwDBDateTimePicker* edtRecebimentoFinal = nullptr;
    TKyComboBox* cbxSituacao = nullptr;
    TKyComboBox* cbxFiltrarAReceber = nullptr;
    TKyCheckBox* chkCancelamentoPendente = nullptr;

    TKyDBGrid* grdContasReceber = nullptr;
    TKywwNavButton* navTodos = nullptr;
    TKywwNavButton* navNenhum = nullptr;
    TKywwNavButton* navAtualizar = nullptr;
    TKywwNavButton* navListaPagamento = nullptr;
    TKywwNavButton* navDetalhes = nullptr;
    TKywwNavButton* navDuvidoso = nullptr;
    TKywwNavButton* navMenu = nullptr;
    QMenu* popMenu = nullptr;
    QAction* popGerarremessadeboletosCnab240 = nullptr;
    QAction* popGerarremessadeboletos = nullptr;
    QAction* mniEnviarTituloZark = nullptr;
    QAction* popBaixarZARK = nullptr;
    TKyEdit* edtNomeCliente = nullptr;
    // "Sem juros" and "Com juros" by "Vencidas", "À vencer", "Todas", "Selecionadas".
    TKyEdit* edtSemJuros[4] = {};
    TKyEdit* edtComJuros[4] = {};
    QLabel* lblColuna[4] = {};
    QLabel* lblCancelamentoPendente = nullptr;

    const TTotaisContasReceber& Totais() const { return FTotais; }

    // The parameters page as it stands.
    TFiltroContasReceber Filtro() const;
    // The checks, the list of the parameters and its totals; no title raises "Nenhum registro
    // encontrado.".
    void Consultar();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    void MarcarDesmarcar(bool Marcar);
    void navListaPagamentoClick();
    void navDetalhesClick();
    void navDuvidosoClick();
    void popGerarremessadeboletosClick();
    void popGerarremessadeboletosCnab240Click();
    void mniEnviarTituloZarkClick();
    void popBaixarZARKClick();

    void cbxSituacaoChange();

private:
    void criarParametros();
    void criarResultado();
    void mostrarTotais();
    void atualizarLinha();
    // The code edits bound to what they name.
    void ligarCodigos();
    void remessa(const QString& Nome);

    TFiltroContasReceber FUltimo;
    TTotaisContasReceber FTotais;
    bool FListaCarregada = false;
    bool eMarcandoDesmarcando = false;
    bool FSelecaoAntes = false;
    TKyEventos FEventos; // the last member
};

TFConsRecebCtaRec* ExibirConsRecebCtaRec();
