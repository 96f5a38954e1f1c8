#pragma once

// "Remessas de estoque": ranges of printed forms sent from one stock point to another. While
// pending, the header and the items are edited (or filled by "Automático"); "Confirmar" (F9)
// checks whole packages, availability at the origin and used numbers and puts the numbers in
// transit; "Estornar" brings them back; the destination receives them in its receipt screen,
// offered at once when it is not computerised. "&Imprimir" prints the guide, report 105.

#include "uBaseRemessa.h"

class TFRemessaEstoque : public TFBaseRemessa {
    Q_OBJECT
public:
    explicit TFRemessaEstoque(QWidget* AOwner = nullptr);

    void Preparar() override;
    void navItemAutomaticoClick() override;

    // The shipment's details as a field and value box under the caller's title and subtitle.
    static void ClassDetalhesRemessaEstoque(int RemessaEstoque_Id, const QString& Titulo, const QString& SubTitulo);

protected:
    void FormCreate() override;
    std::unique_ptr<TBaseOperacoesRemessa> Operacoes() override;
    // The package, availability and used-number lists, each with the columns it counts.
    bool ListarRecusas(TBaseOperacoesRemessa& Remessa, int Id, const std::function<void()>& Fechar) override;
    // A destination not computerised is offered its receipt at once.
    void AposConfirmar(int Id) override;
    QString SqlRecItem() const override;
    std::vector<TRotulo> RotulosRecItem() const override;

private:
    void dsMestreBeforePost();
};

// The screen, on the shipment of that id when one is given (0: as it was).
TFRemessaEstoque* AbrirRemessaEstoque(int RemessaEstoque_Id = 0);
