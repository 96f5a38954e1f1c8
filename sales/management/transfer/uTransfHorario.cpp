/*
 * Sets up the departure-to-departure ticket transfer as a configured variant of the trip transfer
 * wizard. The constructor hands the base form its texts and engine options and adds the colouring
 * of the destination grid. The two overrides guard the last page: closing before the transfer is
 * done asks for confirmation, and a new verification has to earn the Confirmar button again.
 */
#include "uTransfHorario.h"

#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyMessages.h"

#include <QPushButton>

TFTransfHorario::TFTransfHorario(QWidget* AOwner)
    : TFBaseTransfViagem(
        AOwner, {.Nome = "FTransfHorario",
                 .Titulo = "Transferência de horário",
                 .TituloMestre = "Horários",
                 .SubtituloMestre = "Informe os horários de origem e destino da transferência e clique em Avançar.",
                 // One departure each side; the category sold stays and the seats are compared among the
                 // listed tickets only, both departures being blocked for sale.
                 .Opcoes = {.DataUnica = true,
                            .GravarCategoria = false,
                            .VerificarPoltronaVenda = false,
                            .ExcluirEmissaoPendente = true},
                 .NomeOrigem = "pagPasOrigem",
                 .SubtituloOrigem = "Marque as passagens que serão transferidas e clique em Avançar.",
                 .NomeDestino = "pagPasDestino",
                 .SubtituloDestino = "Verifique as passagens e clique em Confirmar para concluir a transferência."})
{
    // A row to move in lime, a changed seat in red (its new seat, and its mark when it stays).
    grdPasDestino->OnGetColor = [](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
        DataSet* ds = g.dataSet();
        if (!ds || g.DrawnRow() < 0)
            return;
        // Values are read for the row being painted, which need not be the dataset's current
        // record.
        const auto valor = [&](const char* n) { return ds->ViewValue(g.DrawnRow(), ds->FieldByName(n)); };
        // Compared as text: seat 12 with new seat 15 counts as changed, and its Transf cell turns
        // red even when the row is also marked to move.
        const bool alterada = valor("NovaPoltrona").toString() != valor("Poltrona").toString();
        if (f.FieldName() == QLatin1String("NovaPoltrona") && alterada)
            fonte = QColor(Qt::red);
        else if (f.FieldName() == QLatin1String("Transf")) {
            if (alterada)
                fundo = QColor(Qt::red);
            else if (valor("Transf").toBool())
                fundo = QColor(Qt::green);
        }
    };
}

void TFTransfHorario::FormCloseQuery(bool& CanClose)
{
    // The base may already have refused the close; the question is then not asked.
    TFBaseTransfViagem::FormCloseQuery(CanClose);
    if (CanClose && Assistente->activePage() == pagPasDestino && !FTransfConcluida)
        CanClose = ConfirmMsg(QStringLiteral("Deseja cancelar esta operação?"));
}

void TFTransfHorario::navPasDestinoVerificarClick()
{
    // Switched off before the base verifies, so an exception in there leaves it off.
    navPasDestinoConfirmar->setEnabled(false);
    TFBaseTransfViagem::navPasDestinoVerificarClick();
}

TFTransfHorario* ExibirTransfHorario()
{
    return ShowForm<TFTransfHorario>(nullptr);
}
