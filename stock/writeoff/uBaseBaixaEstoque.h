#pragma once

// The base of the stock write-off screens: one motive's write-offs of the user's sectors, their
// item ranges (or single numbers), the item's check, "Confirmar" (F9) and "Estornar", and
// "Localizar bilhete" through the printed-form picker. The checks and writes are the model's
// (BaixaEstoque.h); each motive's screen sets its motive and its few differences.

#include "BaixaEstoque.h"
#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class Field;
class QAction;
class TKyDBGrid;
class TKyGroupBox;

class TFBaseBaixaEstoque : public TFBaseAssDBMap {
    Q_OBJECT
public:
    TFBaseBaixaEstoque(QWidget* AOwner, TMotivoBaixa Motivo);

    // An item is a range (true) or one number.
    bool ItemPorIntervalo = true;

    WizardPage* pagItem = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKyGroupBox* grpEstorno = nullptr;
    QAction* mniLocalizarBilhete = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniEstornar = nullptr;

    // The motive's slots, in their order.
    virtual long long ContarIndisponiveis(long long NumeroInicial, long long NumeroFinal, int Produto_Id);
    virtual void VerificarEstorno();
    virtual void Estornar(const QString& Motivo);
    virtual void Seccionamento_CodigoSetText(Field& Sender, const QString& Text);
    virtual void VerificarEmbalagem(long long NumeroInicial, long long NumeroFinal, int Produto_Id);

    void Preparar() override;
    void HabilitarPaginas() override;
    // "Este registro já foi confirmado." once the header is confirmed.
    void AntesDeAlterar();
    void ValidaItem(Field& NumeroInicial, Field& NumeroFinal, int Produto_id, int Item_id);

    void mniConfirmarClick();
    void mniEstornarClick();
    void mniLocalizarBilheteClick();

    // The write-off shown, 0 for none (or a new one not yet posted).
    int BaixaAtual() const;
    TMotivoBaixa Motivo() const { return FMotivo; }

    // The write-off's details as a field and value box under the caller's title and subtitle.
    static void ClassDetalhesBaixaEstoque(int BaixaEstoque_Id, const QString& Titulo, const QString& SubTitulo);

    // A check's list in the data-list error window.
    static void MostrarRecusa(const TRecusaBaixa& Recusa);

protected:
    void FormCreate() override;
    // The motive's part of the creation: the datasets described, the motive's filter and default,
    // the header opened. Each motive's FormCreate calls it after the base's.
    void AbrirMotivo();
    TOperacoesBaixa Operacoes() const;
    // The card-product link of the session's section or of the chosen one refuses the screen.
    void VerificarCartao(int Seccionamento_Id);

    TKyEventos FEventos;

private:
    void produtoSetText(const QString& Texto);
    void preencherSeccionamento(const struct TSeccionamento& s);

    TMotivoBaixa FMotivo;
};
