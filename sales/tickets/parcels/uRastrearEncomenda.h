#pragma once

// "Encomendas express: Rastrear encomenda": parcels found by number, registration date, origin,
// destination and sender, each listed once with its "Histórico" (a cancelled or returned one in
// red), and who handed it over and when for a user with the right to see it.

#include "RastreioEncomenda.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;

class TFRastrearEncomenda : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRastrearEncomenda(QWidget* AOwner = nullptr);
    ~TFRastrearEncomenda() override;

    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKyClientDataSet* cdsResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    // The sender found for the document box (0: none).
    int FRemetente_Id = 0;

    // The empty parameters and the result, with the delivery columns under the right.
    void Preparar() override;
    // Origin or destination typed: the name of the first section whose code matches the pattern.
    void SeccionamentoSetText(const char* Prefixo, const QString& Texto);
    void edtSeccionamentoButtonClick(const char* Prefixo);
    // The sender's CPF or CNPJ: checked, formatted and looked up (edtDocValidate).
    void DocumentoSetText(const QString& Texto);
    void edtDocButtonClick();
    TFiltroRastreio Filtro();
    // The search (RastrearEncomendas), each time the result page is entered.
    void Rastrear();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;
};

TFRastrearEncomenda* ExibirRastrearEncomenda();
