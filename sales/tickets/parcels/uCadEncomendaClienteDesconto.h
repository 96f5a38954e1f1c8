#pragma once

// The clients whose parcels get a discount: one row per client, with the percentage.

#include "uBaseAssDB.h"

class TKyDBComboEdit;

class TFCadEncomendaClienteDesconto : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFCadEncomendaClienteDesconto(QWidget* AOwner = nullptr);

    void Preparar() override;

    TKyDBComboEdit* edtPessoa_Id = nullptr;

    void navMestreLocalizarClick();
    void edtPessoa_IdButtonClick();
    // The person typed by id fills the client's fields; an empty text clears them.
    void PessoaSetText(Field& Campo, const QString& Texto);
    // "Cliente já beneficiado com desconto." and the post abandoned when another row has the client.
    void dsMestreBeforePost();

protected:
    void FormCreate() override;
};

TFCadEncomendaClienteDesconto* ExibirCadEncomendaClienteDesconto();
