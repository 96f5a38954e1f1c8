#pragma once

// "Entrada de estoque de ticket de embarque": an agency's entry of pre-printed boarding tickets for
// a boarding point, numbered tickets as ranges or alphanumeric ones typed or imported from CSV,
// confirmed once (numbered ranges then become one stock row per number) and unchangeable after.

#include "uBaseAssDBMap.h"

class QAction;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZDataSet;

class TFormTicketEmbarque : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFormTicketEmbarque(QWidget* AOwner = nullptr);

    WizardPage* pagItem = nullptr;
    WizardPage* pagEstoque = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyZDataSet* dsEstoque = nullptr;
    TKyDataSource* dtsEstoque = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKyDBGrid* grdEstoque = nullptr;
    TKywwDBNavigator* navEstoque = nullptr;
    TKywwNavButton* navEstoqueImportar = nullptr;
    QAction* mniConfirmar = nullptr;

    int EntradaAtual() const;
    bool Alfanumerica() const;
    void Confirmar();
    // The tickets of the file into the entry (the question and the file dialog come before).
    void ImportarArquivo(const QString& Arquivo);
    void navEstoqueImportarClick();
    void HabilitarPaginas() override;

protected:
    void FormCreate() override;
    void Preparar() override;

private:
    // Re-reads the entry: a confirmed one refuses every change.
    void RecusarConfirmado();
    void TipoImpressaoChange();
};

TFormTicketEmbarque* ExibirFormTicketEmbarque();
