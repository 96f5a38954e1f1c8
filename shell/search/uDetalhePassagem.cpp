/*
 * Opens the ticket detail for a list's current row, building the key from the caller's column
 * names, and ties a list's button to the menu item's state and to the registration.
 */
#include "uDetalhePassagem.h"

#include "DataSet.h"
#include "Principal.h"

#include <QAbstractButton>
#include <QAction>

void AbrirDetalhePassagemDaLinha(const DataSet& Linha, const TColunasPassagem& Colunas)
{
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(
        {.Codigo = Linha.FieldByName(Colunas.Codigo).AsString(),
         .Modelo = Linha.FieldByName(Colunas.Modelo).AsString(),
         .Serie = Linha.FieldByName(Colunas.Serie).AsString(),
         .Bilhete = Linha.FieldByName(Colunas.Bilhete).AsString()});
}

void VincularDetalhePassagem(QAbstractButton* Botao)
{
    if (const QAction* item = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mniConsDetalhePassagem")) : nullptr) {
        Botao->setVisible(item->isVisible());
        Botao->setEnabled(item->isVisible() && item->isEnabled());
    }
    // Runs last, so a missing registration hides the button whatever the menu item allowed.
    VincularServico<IDetalhePassagem>(Botao);
}
