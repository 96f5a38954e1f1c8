#pragma once

// "Remessa de fatura": printed invoices sent from one of the user's sections to another section
// and the agent who receives them; an invoice goes in one shipment at most. "Imprimir" prints the
// shipment's list (stored report 120).

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFRemessaFatura : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFRemessaFatura(QWidget* AOwner = nullptr);

    WizardPage* pagItens = nullptr;
    TKyZDataSet* dsItens = nullptr;
    TKyDataSource* dtsItens = nullptr;
    TKyDBGrid* grdItens = nullptr;

    void Preparar() override;
    // The invoice of a typed number: the first of that number, any type or situation.
    void FaturaSetText(const QString& Texto);
    void Imprimir();
    void navMestreLocalizarClick();

protected:
    void FormCreate() override;

private:
    void buscarFatura();
    void preencherFatura(int Fatura_Id);

    TKyEventos FEventosRem; // the last member
};

// The shipment that already holds the invoice (another item than Item_Id), 0 for none.
int RemessaDaFatura(SqlConnection& Conexao, int Fatura_Id, int Item_Id);

TFRemessaFatura* ExibirRemessaFatura();
