/*
 * Opens a query over the stops of one trip whose entry is required and prepares its fields for
 * display. The planned times come from the TrechosTemposViagemSql subquery, the typed ones from
 * CarroTransito, and TEvento supplies the texts of the minute and offset fields.
 */
#include "PendenciasCarroTransito.h"

#include "KyDBUtils.h"
#include "KyQuery.h"
#include "TemposViagem.h"
#include "TrechosTemposViagem.h"
#include "uEvento.h"

#include <functional>

std::unique_ptr<TKyZReadOnlyQuery> AbrirTrechosObrigados(SqlConnection& Conexao, int Viagem_Id)
{
    namespace tv = temposViagem;
    // The LEFT JOIN keeps stops with nothing typed, which show 'Não'. The markers are filled in
    // the first literal before the subquery is appended, so a percent sign in that subquery is
    // left alone.
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral("SELECT T.Codigo, T.Nome, T.TempoTotal, T.Chegada AS ChegadaLocal, T.Parada AS TempoParada,"
                       " T.Saida AS SaidaLocal, %1 AS DataHoraChegada, %2 AS DataHoraSaida,"
                       " IF(%3 IS NULL, 'Não', 'Sim') AS TempoParadaCarro, T.FusoChegada, T.FusoSaida FROM (")
                .arg(tv::ChegadaDigitada(), tv::SaidaDigitada(), tv::ParadaDigitada())
            + TrechosTemposViagemSql()
            + QStringLiteral(") AS T"
                             " JOIN Seccionamento ON Seccionamento.Id = T.Secc_Id"
                             " LEFT JOIN CarroTransito ON CarroTransito.ViagemItem_Id = T.ItemId"
                             " WHERE Seccionamento.DigitacaoCarroRequerida"
                             " ORDER BY T.Ordem, T.ItemId"),
        {{"Viagem_Id", Viagem_Id}});
    // In this mask nn stands for minutes, as mm is the month. Its 12 characters match the width of
    // 12 given to the date columns.
    const QString dataHora = QStringLiteral("dd/mm  hh:nn");
    // Each campo must equal a column alias of the query above, or the field lookup fails.
    const struct {
        const char* campo;
        const char* rotulo;
        int largura;
        bool data;
    } colunas[] = {{"Codigo", "Código", 8, false},
                   {"Nome", "Nome", 25, false},
                   {"TempoTotal", "Tempo total", 6, false},
                   {"ChegadaLocal", "Chegada", 12, true},
                   {"TempoParada", "Parada", 6, false},
                   {"SaidaLocal", "Saída", 12, true},
                   {"DataHoraChegada", "Chegada real", 12, true},
                   {"DataHoraSaida", "Saída real", 12, true},
                   {"TempoParadaCarro", "Digitado?", 8, false},
                   {"FusoChegada", "Fuso chegada", 6, false},
                   {"FusoSaida", "Fuso saída", 6, false}};
    for (const auto& c : colunas)
        SetFieldDisplay(*q, QLatin1String(c.campo), QString::fromUtf8(c.rotulo), c.largura,
                        c.data ? dataHora : QString());
    // Hidden from the list but still readable by name.
    for (const char* f : {"FusoChegada", "FusoSaida"})
        q->FieldByName(QLatin1String(f)).setVisible(false);
    TEvento& evento = GetEvento();
    // The handlers keep a pointer to the shared TEvento object, which must therefore outlive the
    // returned query.
    for (const char* m : {"TempoTotal", "TempoParada"})
        q->FieldByName(QLatin1String(m)).OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento);
    for (const char* f : {"FusoChegada", "FusoSaida"})
        q->FieldByName(QLatin1String(f)).OnGetText = std::bind_front(&TEvento::FusoGetText, &evento);
    // Handed over open, even when no stop matched; the caller owns it and has to deal with an
    // empty result.
    return q;
}
