#pragma once

// "Documento financeiro ( Ocorrência )": the names under which occurrences are booked, each money
// leaving ("Saída") or entering ("Entrada"); the registry sees and writes only the financial
// documents of the kind "Ocorrência".

#include "KyEventos.h"
#include "uBaseAssDBGrid.h"

class TCadDocumentoFinanceniroOcorrencia : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TCadDocumentoFinanceniroOcorrencia(QWidget* AOwner = nullptr);

    void Preparar() override;

protected:
    void FormCreate() override;

private:
    TKyEventos FEventos;
};

TCadDocumentoFinanceniroOcorrencia* ExibirCadDocumentoFinanceiroOcorrencia();
