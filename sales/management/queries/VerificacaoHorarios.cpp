/*
 * Runs sale checks again over tickets already sold and lists the ones whose departure fails them.
 * The list must first get its fields from PrepararVerificacaoHorarios, because the run fills them
 * by name, and ValidacaoVerificacaoHorarios turns the chosen options into the set of checks the
 * run takes. VerificarHorariosPassagens then empties the list, opens one query and walks it ticket
 * by ticket, keeping the verdicts in a hash that lives for that run alone. Counters and the
 * completion flag travel back in the result, and rows already listed stay there when the caller
 * stops the run.
 */
#include "VerificacaoHorarios.h"

#include "Formats.h"
#include "KyDBClient.h"
#include "KyQuery.h"

#include <QHash>
#include <QStringList>

namespace {

// The verifier's answer together with its message, so a ticket answered from the hash is listed
// with the same reason as the one that was really verified.
struct TVeredito {
    bool Vendavel = true;
    QString MsgErro;
};

// Trimming keeps padded column values from failing the comparisons with "ECF", "RESERVA" or "1",
// and from splitting one departure into several hash keys. Campo must be a column of the query's
// select list.
QString texto(const DataSet& d, const char* Campo)
{
    return d.FieldByName(QLatin1String(Campo)).AsString().trimmed();
}

} // namespace

// Five booleans in a row are tied to their checks by position alone, so two swapped arguments
// still compile and switch the wrong checks.
TKyHorarioValidacaoLista ValidacaoVerificacaoHorarios(bool Paralisado, bool Bloqueado, bool Cancelado, bool Concluido,
                                                      bool SemFrequencia)
{
    return TKyHorarioValidacaoLista()
        .with(hvParalisacao, Paralisado)
        .with(hvBloqueio, Bloqueado)
        .with(hvCancelamento, Cancelado)
        .with(hvConclusao, Concluido)
        .with(hvFrequencia, SemFrequencia);
}

void PrepararVerificacaoHorarios(TKyClientDataSet& Problemas)
{
    // The text sizes here are matched by the left() cuts in VerificarHorariosPassagens; change
    // both together.
    Problemas.Criar({{"Empresa", ftString, 5, "Empresa", 5},
                     {"Linha", ftString, 5, "Linha", 5},
                     {"DataVenda", ftDate, 0, "D.Venda", 10},
                     {"DataSaida", ftDate, 0, "D.Saída", 10},
                     {"HoraSaida", ftString, 5, "H.Saída", 5},
                     {"DataViagem", ftDate, 0, "D.Viagem", 10},
                     {"HoraViagem", ftString, 5, "H.Viagem", 5},
                     {"Modelo", ftString, 10, "Modelo", 10},
                     {"Serie", ftString, 5, "Série", 5},
                     {"Bilhete", ftString, 10, "Bilhete", 10},
                     {"Agencia", ftString, 4, "Agência", 5},
                     {"Origem", ftString, 4, "Origem", 5},
                     {"Destino", ftString, 4, "Destino", 5},
                     {"Poltrona", ftString, 2, "Poltrona", 2},
                     {"Passageiro", ftString, 30, "Passageiro", 20},
                     {"Telefone", ftString, 15, "Telefone", 15},
                     {"Problema", ftString, 100, "Problema", 30}});
}

TResultadoVerificacaoHorarios VerificarHorariosPassagens(SqlConnection& Conexao,
                                                         const TParametrosVerificacaoHorarios& p,
                                                         TKyClientDataSet& Problemas,
                                                         const std::function<bool(int Lidas, int Total)>& Passo)
{
    Problemas.EmptyDataSet();
    // Both ends are included, and datePart() drops any time from the bounds: a start of 10 March
    // 15:00 becomes 10 March, so that day's tickets are not lost.
    QStringList onde = {QStringLiteral("Passagem.Saida >= :DataInicial"),
                        QStringLiteral("Passagem.Saida <= :DataFinal")};
    SqlBinds binds = {{"DataInicial", p.DataInicial.datePart(), ftDate}, {"DataFinal", p.DataFinal.datePart(), ftDate}};
    // A blank filter adds neither condition nor bind. The two are pushed together so that each
    // named parameter in the SQL has its value.
    if (!p.Linha_Codigo.trimmed().isEmpty()) {
        onde << QStringLiteral("Passagem.CodLin = :Linha");
        binds.push_back({"Linha", p.Linha_Codigo.trimmed()});
    }
    if (!p.Empresa_Codigo.trimmed().isEmpty()) {
        onde << QStringLiteral("Passagem.Codigo = :Empresa");
        binds.push_back({"Empresa", p.Empresa_Codigo.trimmed()});
    }
    // The optional tells "no time filter" from midnight, which is a valid departure time to filter
    // by.
    if (p.HoraSaida) {
        onde << QStringLiteral("Passagem.HorInic = :HoraSaida");
        binds.push_back({"HoraSaida", p.HoraSaida->timePart(), ftTime});
    }
    // "Ida" in any letter case becomes "1"; other non-empty text becomes "2", the return.
    if (!p.Sentido.isEmpty()) {
        onde << QStringLiteral("Passagem.Sentido = :Sentido");
        binds.push_back({"Sentido", p.Sentido.compare(QStringLiteral("Ida"), Qt::CaseInsensitive) == 0
                                        ? QStringLiteral("1")
                                        : QStringLiteral("2")});
    }
    // Only the fixed condition texts go into %1; the typed values travel as binds. EXISTS leaves
    // out tickets whose line is not in Linha without multiplying rows as a join could. The order
    // keeps the tickets of a line's day together, by departure time.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT Passagem.HorInic, Passagem.Codigo, Passagem.Empresa, Passagem.CodLin, Passagem.Sentido,
               Passagem.Modelo, Passagem.Poltrona, Passagem.CodOrig, Passagem.CodDes, Passagem.Saida, Passagem.Categ,
               Passagem.Venda, Passagem.Viagem, Passagem.HorPart, Passagem.Serie, Passagem.Bilhete,
               Passagem.CodAgExt, Passagem.NomePass, Passagem.Fone
          FROM RoDaz.MVDQA50 AS Passagem
         WHERE EXISTS (SELECT 1 FROM Linha WHERE Linha.Codigo = Passagem.CodLin)
           AND %1
         ORDER BY Passagem.Saida, Passagem.CodLin, Passagem.HorInic, Passagem.Id)")
                             .arg(onde.join(QStringLiteral(" AND "))),
                         binds);
    TResultadoVerificacaoHorarios r;
    const int total = q->RecordCount();
    // Stopping here returns all counters at zero, with the list already emptied.
    if (Passo && !Passo(0, total))
        return r;

    TKyHorarioVerifica verificador;
    // The verdict of each departure and stretch, as one run per ticket would give it.
    QHash<QString, TVeredito> vereditos;
    // nn is the minutes; the five characters of the result fill HoraSaida and HoraViagem exactly.
    const QString hora = QStringLiteral("hh:nn");
    for (q->First(); !q->Eof(); q->Next()) {
        const DataSet& d = *q;
        const QString modelo = texto(d, "Modelo");
        const Field& horInic = d.FieldByName("HorInic");
        bool poltronaNumero = false;
        // "12" gives 12 and true. Blank or "A1" fails to convert, and "0" converts but is below 1,
        // so all three count as having no seat below.
        const int poltrona = texto(d, "Poltrona").toInt(&poltronaNumero);
        // Each option only lifts its own exclusion, so a RESERVA ticket without a seat needs both
        // VerificarReserva and VerificarSemPoltrona. A ticket with no HorInic is skipped whatever
        // the options, as there is no departure time to verify.
        const bool pular = horInic.IsNull() || (!p.VerificarECF && modelo == QLatin1String("ECF"))
                           || (!p.VerificarReserva && modelo == QLatin1String("RESERVA"))
                           || (!p.VerificarSemPoltrona && !(poltronaNumero && poltrona >= 1));
        if (!pular) {
            const QString sentido =
                texto(d, "Sentido") == QLatin1String("1") ? QStringLiteral("Ida") : QStringLiteral("Volta");
            const TDateTime saida = d.FieldByName("Saida").AsDateTime();
            // The key must hold every input of Executar that can differ between tickets; a new one
            // left out would hand a ticket another's verdict. Validacao can stay out because it is
            // fixed for the run. The 0x1F separator keeps neighbouring codes apart: "12" and "3"
            // would otherwise join into the same text as "1" and "23".
            const QString chave = QStringList({texto(d, "CodLin"), texto(d, "CodOrig"), texto(d, "CodDes"),
                                               QString::number(saida.value()),
                                               FormatDateTime(QStringLiteral("hh:nn:ss"), horInic.AsDateTime()),
                                               sentido, texto(d, "Categ"), QString::number(p.DataRef.value())})
                                      .join(QChar(0x1F));
            auto v = vereditos.constFind(chave);
            // Forty tickets with one key add 1 to Verificacoes and 40 to Processadas.
            if (v == vereditos.constEnd()) {
                TVeredito novo;
                novo.Vendavel = verificador.Executar({.Connection = &Conexao,
                                                      .Linha = texto(d, "CodLin"),
                                                      .Sentido = sentido,
                                                      .Origem = texto(d, "CodOrig"),
                                                      .Destino = texto(d, "CodDes"),
                                                      .DataSaida = saida,
                                                      .HoraSaida = horInic.AsDateTime(),
                                                      .DataRef = p.DataRef,
                                                      .Categoria = texto(d, "Categ"),
                                                      .Validacao = p.Validacao});
                // Read straight after Executar, since the same verifier object serves the next key
                // too.
                novo.MsgErro = verificador.MsgErro();
                ++r.Verificacoes;
                // insert() returns the new entry's position, so v is valid below whether the
                // verdict was found or just made; the old end iterator must not be used after the
                // insertion.
                v = vereditos.insert(chave, novo);
            }
            ++r.Processadas;
            if (!v->Vendavel) {
                // A null time is listed as blank instead of being formatted. HorInic cannot be
                // null here, but HorPart can.
                const auto horaDe = [&](const char* c) {
                    const Field& f = d.FieldByName(QLatin1String(c));
                    return f.IsNull() ? QString() : FormatDateTime(hora, f.AsDateTime());
                };
                Problemas.Append();
                // Texts are cut to the field sizes: a passenger name of 45 characters is listed by
                // its first 30.
                Problemas.FieldByName("Empresa").setAsString(texto(d, "Empresa").left(5));
                Problemas.FieldByName("Linha").setAsString(texto(d, "CodLin").left(5));
                Problemas.FieldByName("DataVenda").setValue(d.FieldByName("Venda").Value());
                Problemas.FieldByName("DataSaida").setValue(d.FieldByName("Saida").Value());
                Problemas.FieldByName("HoraSaida").setAsString(horaDe("HorInic"));
                Problemas.FieldByName("DataViagem").setValue(d.FieldByName("Viagem").Value());
                Problemas.FieldByName("HoraViagem").setAsString(horaDe("HorPart"));
                Problemas.FieldByName("Modelo").setAsString(modelo.left(10));
                Problemas.FieldByName("Serie").setAsString(texto(d, "Serie").left(5));
                Problemas.FieldByName("Bilhete").setAsString(texto(d, "Bilhete").left(10));
                Problemas.FieldByName("Agencia").setAsString(texto(d, "CodAgExt").left(4));
                Problemas.FieldByName("Origem").setAsString(texto(d, "CodOrig").left(4));
                Problemas.FieldByName("Destino").setAsString(texto(d, "CodDes").left(4));
                Problemas.FieldByName("Poltrona").setAsString(texto(d, "Poltrona").left(2));
                Problemas.FieldByName("Passageiro").setAsString(texto(d, "NomePass").left(30));
                Problemas.FieldByName("Telefone").setAsString(texto(d, "Fone").left(15));
                Problemas.FieldByName("Problema").setAsString(v->MsgErro.left(100));
                Problemas.Post();
                ++r.Problemas;
            }
        }
        // Skipped tickets count too, so the progress reaches total even when few tickets are
        // verified.
        ++r.Total;
        if (Passo && !Passo(r.Total, total))
            return r;
    }
    Problemas.First();
    // Reached only when the loop ran to the end, which includes a range with no tickets. A refusal
    // after the very last ticket still returns with Concluida false.
    r.Concluida = true;
    return r;
}
