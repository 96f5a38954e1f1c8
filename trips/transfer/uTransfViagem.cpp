/*
 * Gives the shared transfer wizard the texts and page names of this screen, leaves the engine's
 * options at their defaults, and opens it through ShowForm, directly or by the registered name.
 */
#include "uTransfViagem.h"

#include "KyFormUtils.h"
#include "uAbridores.h"

TTransfViagem::TTransfViagem(QWidget* AOwner)
    : TFBaseTransfViagem(AOwner,
                         {.Nome = "TransfViagem",
                          .Titulo = "Transferência de viagens",
                          .TituloMestre = "Viagem(ns)",
                          .SubtituloMestre = "Informe o horário de origem e o horário de destino.",
                          .NomeOrigem = "pagPassagens",
                          .SubtituloOrigem = "Marque as passagens que serão transferidas.",
                          .NomeDestino = "pagConfirmacao",
                          .SubtituloDestino = "Confira as passagens e as novas poltronas e confirme a transferência."})
{
}

TTransfViagem* ExibirTransfViagem()
{
    return ShowForm<TTransfViagem>(nullptr);
}

void RegistrarTransfViagem()
{
    RegistrarAbridor(QStringLiteral("ExibirTransfViagem"), [] { ExibirTransfViagem(); });
}

void RemoverTransfViagem()
{
    // An empty opener takes the place of the one registered, so the name here must match the one
    // used above.
    RegistrarAbridor(QStringLiteral("ExibirTransfViagem"), {});
}
