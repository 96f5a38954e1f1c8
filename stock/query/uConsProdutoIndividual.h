#pragma once

// "Consulta de produtos individuais": the numbers of one product within a range of at most 1000,
// where each one is and its five flags, in runs of consecutive numbers; from a row, the ticket
// issued on a used number, the write-off that cancelled, lost or destroyed it, the shipments it is
// travelling in and its movement history. "Imprimir" prints report 108 with the parameters given.

#include "ConsultaProdutoIndividual.h"
#include "KyEventos.h"
#include "Params.h"
#include "uBaseAssMap.h"

#include <QElapsedTimer>

class QAction;
class QLabel;
class QMenu;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwNavButton;

class TFConsProdutoIndividual : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsProdutoIndividual(QWidget* AOwner = nullptr);

    TKyComboEdit* edtProduto_Codigo = nullptr;
    TKyEdit* edtProduto_Descricao = nullptr;
    TKyEdit* edtNumeroInicial = nullptr;
    TKyEdit* edtNumeroFinal = nullptr;
    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    TKyComboEdit* edtFuncionario_Codigo = nullptr;
    TKyEdit* edtFuncionario_Nome = nullptr;
    TKyComboBox* cbxCancelado = nullptr;
    TKyComboBox* cbxUtilizado = nullptr;
    TKyComboBox* cbxDestruido = nullptr;
    TKyComboBox* cbxEmTransito = nullptr;
    TKyComboBox* cbxExtraviado = nullptr;

    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKywwNavButton* navResultadoAtualizar = nullptr;
    TKywwNavButton* navResultadoProximo = nullptr;
    TKywwNavButton* navResultadoAnterior = nullptr;
    TKywwNavButton* navResultadoMenu = nullptr;
    QLabel* lblTempo = nullptr;
    QLabel* lblRegistros = nullptr;
    QMenu* popResultado = nullptr;
    QAction* mniDetalhesPassagem = nullptr;
    QAction* mniDetalhesCancelamento = nullptr;
    QAction* mniDetalhesExtravio = nullptr;
    QAction* mniDetalhesDestruicao = nullptr;
    QAction* mniRecebimentoPendente = nullptr;
    QAction* mniMovimentacaoIndividual = nullptr;

    // The parameters checked in their order (the range capped at 1000 numbers with its warning).
    void ValidarParametros();
    produtoIndividual::TParametros Parametros() const;
    void ExecutarConsulta();
    // The first row of the next or the previous run (nothing past the ends).
    void ProximoIntervalo();
    void IntervaloAnterior();
    // The menu's items as the current row and the main menu's rights allow.
    void AtualizarMenu();
    void mniDetalhesPassagemClick();
    void DetalhesBaixa(const QString& Motivo, const QString& Titulo);
    void mniRecebimentoPendenteClick();
    void mniMovimentacaoIndividualClick();
    // Report 108's parameters, each only when filled.
    Params ParametrosRelatorio() const;
    void Imprimir();

    // The query preset by another screen: the product, the range, no stock point, every flag
    // left open, and the result listed.
    void Predefinir(const QString& Produto_Codigo, long long NumeroInicial, long long NumeroFinal);
    // The query preset by a stock query on one of its runs: the product, the range, the stock point
    // and the holder as given (taken as checked), every flag left open, and the result listed.
    void PredefinirIntervalo(const QString& Produto_Codigo, const QString& Produto_Descricao, long long NumeroInicial,
                             long long NumeroFinal, const QString& Seccionamento_Codigo,
                             const QString& Seccionamento_Nome, const QString& Funcionario_Codigo,
                             const QString& Funcionario_Nome);

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    QString subtitulo() const;

    TKyEventos FEventos;
};

TFConsProdutoIndividual* ExibirConsProdutoIndividual();
// The query opened by another screen on a product's range (see Predefinir).
TFConsProdutoIndividual* ExibirConsProdutoIndividual(const QString& Produto_Codigo, long long NumeroInicial,
                                                     long long NumeroFinal);
