/*
 * Prints a paged text listing of requisitioned tickets through a text job, taking the state lines
 * first and then the federal ones. The entry function opens the job, runs one query per checked
 * line type, writes a line per ticket and keeps a single running total across both types. The
 * paginator calls back into the header function, so page headings are built from the same
 * parameters as the query. Whatever fails after the job is opened, a cancel included, aborts the
 * job and travels on to the caller.
 */
#include "ProtocoloRequisitadas.h"

#include "ChavePassagem.h"
#include "Exception.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "TextoAgencia.h"

#include <QStringList>

using namespace textoAgencia;

namespace protocoloRequisitadas {

constexpr int kUltimaLinha = 60;

// Runs as the paginator's callback, so the page number is read at the moment the heading is
// written. Plain lines are laid out for 80 characters, the condensed ones for 160.
void Cabecalho(TPaginasTexto& pag, const TProtocoloRequisitadas& p)
{
    const QString traco(80, QLatin1Char('-'));
    pag.Cabecalho(traco);
    pag.Cabecalho(Esq(p.NomeEmpresaSistema, 60) + QLatin1Char(' ')
                      + p.Emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                  Negrito());
    pag.Cabecalho(Esq(QStringLiteral("PPR - Protocolo de Passagens Requisitadas"), 60) + QStringLiteral(" Página: ")
                      + QString::number(pag.Pagina()),
                  Normal());
    pag.Cabecalho(traco);
    pag.Cabecalho(QStringLiteral("Empresa: ") + p.Empresa + QLatin1Char(' ') + QStringLiteral("Agência: ") + p.Agencia
                  + QStringLiteral(" - ") + p.AgenciaNome);
    pag.Cabecalho(QStringLiteral("Período: ") + Data(p.DataInicial) + QStringLiteral(" até ") + Data(p.DataFinal));
    pag.Cabecalho(traco);
    // These widths must stay equal to those of the ticket line below. They add up to 149, and the
    // ten joining spaces bring the line to 159, just inside the 160-dash rule.
    pag.Cabecalho(QStringList{Esq(QStringLiteral("VENDA"), 10), Esq(QStringLiteral("BILHETE"), 10),
                              Esq(QStringLiteral("SÉRIE"), 5), Esq(QStringLiteral("MODELO"), 10),
                              Esq(QStringLiteral("REQUISIÇÃO"), 15), Esq(QStringLiteral("CLIENTE"), 35),
                              Esq(QStringLiteral("PASSAGEIRO"), 20), Dir(QStringLiteral("VALOR"), 14),
                              Esq(QStringLiteral("OPERADOR"), 8), Esq(QStringLiteral("ITINERÁRIO"), 14),
                              Esq(QStringLiteral("SITUAÇÃO"), 8)}
                      .join(QLatin1Char(' ')),
                  Condensado(20));
    pag.Cabecalho(QString(160, QLatin1Char('-')), Condensado(20));
}

} // namespace protocoloRequisitadas

using namespace protocoloRequisitadas;

void ImprimirProtocoloRequisitadas(SqlConnection& Conexao, const TProtocoloRequisitadas& Param, TextJob& Job,
                                   const std::function<bool(int Atual, int Total)>& Progresso)
{
    // Opened outside the try: if opening itself throws, the handler does not run and abort is not
    // called on the job.
    AbrirTrabalho(Job, QStringLiteral("PPR - Protocolo de Passagens Requisitadas"));
    try {
        // The lambda captures pag by reference while pag is still being built, which works because
        // the header needs it only once the pages start.
        TPaginasTexto pag(Job, kUltimaLinha, [&] { Cabecalho(pag, Param); });
        bool cabecalho = false;
        Currency total;
        // The pair order sets the print order. With neither type checked no query runs, and the
        // listing consists of the heading and a zero total.
        for (const auto& [marcado, tipo] : {std::pair{Param.Estadual, "2"}, std::pair{Param.Federal, "3"}}) {
            if (!marcado)
                continue;
            // The requisition, its contract's customer and the surcharge less the discount of each
            // ticket, read with the tickets (the temporary ticket keyed as the legacy record pads it).
            auto q = KyOpenQuery(
                Conexao,
                QStringLiteral(
                    "SELECT Passagem.Venda, Passagem.Bilhete, TRIM(Passagem.Serie), TRIM(Passagem.Modelo),"
                    " COALESCE(Requisicao.Numero, Requisicao.NumeroManual), Cliente.NomeUsual, Passagem.NomePass,"
                    " COALESCE(Passagem.Tarifa, 0) + COALESCE(Passagem.Seguro, 0) + COALESCE(Passagem.TaxaEmb, 0)"
                    " + COALESCE(PassagemTemp.ValorAcrescimo, 0) - COALESCE(PassagemTemp.ValorDesconto, 0),"
                    " Passagem.Operador, Passagem.CodOrig, Passagem.CodDes, Passagem.SitBilh"
                    " FROM RoDaz.MVDQA50 Passagem LEFT JOIN PassagemTemp ON PassagemTemp.A50Codigo = %1"
                    " AND PassagemTemp.A50cModelo = %2 AND PassagemTemp.A50cSerie = %3"
                    " AND PassagemTemp.A50cBilhete = %4"
                    " LEFT JOIN Requisicao ON Requisicao.Id = PassagemTemp.Requisicao_Id"
                    " LEFT JOIN Contrato ON Contrato.Id = Requisicao.Contrato_Id"
                    " LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente"
                    " WHERE Passagem.CodAgExt = :Agencia AND Passagem.Venda BETWEEN :De AND :Ate"
                    " AND Passagem.TipLin = :TipLin AND Passagem.Codigo = :Empresa AND Passagem.TipoBilh = '02'"
                    " ORDER BY Passagem.Venda, Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete")
                    .arg(SqlChavePassagemEmpresa(QStringLiteral("Passagem.Codigo")),
                         SqlChavePassagemModelo(QStringLiteral("Passagem.Modelo")),
                         SqlChavePassagemSerie(QStringLiteral("Passagem.Serie")),
                         SqlChavePassagemBilhete(QStringLiteral("Passagem.Bilhete"))),
                {{"Agencia", Param.Agencia},
                 {"De", Param.DataInicial.datePart()},
                 {"Ate", Param.DataFinal.datePart()},
                 {"TipLin", QString::fromLatin1(tipo)},
                 {"Empresa", Param.Empresa}});
            // Counted per query, so the progress figures start again from zero when the federal
            // lines follow the state ones.
            const int quantas = q->RecordCount();
            int atual = 0;
            for (q->First(); !q->Eof(); q->Next()) {
                // Called before the ticket is printed, with the count of those already done: the
                // first of 50 tickets reports 0 of 50. A false answer leaves through the handler
                // below, which aborts the job.
                if (Progresso && !Progresso(atual++, quantas))
                    throw EAbort();
                // The flag lives outside the type loop, so the pages are started once, by
                // whichever type yields the first ticket.
                if (!cabecalho) {
                    pag.Iniciar();
                    cabecalho = true;
                }
                // The query has already summed this: fare 100, insurance 2, boarding tax 3,
                // surcharge 5 and discount 10 give 100. A missing part counts as zero, so a ticket
                // without a temporary record keeps its own three values.
                const Currency valor = q->FieldAt(7).AsCurrency();
                const QString situacao = q->FieldAt(11).AsString();
                pag.Linha(
                    QStringList{Esq(Data(q->FieldAt(0).AsDateTime()), 10), Esq(q->FieldAt(1).AsString(), 10),
                                Esq(q->FieldAt(2).AsString(), 5), Esq(q->FieldAt(3).AsString(), 10),
                                Esq(q->FieldAt(4).AsString(), 15), Esq(q->FieldAt(5).AsString(), 35),
                                Esq(q->FieldAt(6).AsString(), 20), Dinheiro(valor, 14),
                                Esq(q->FieldAt(8).AsString(), 8),
                                Esq(q->FieldAt(9).AsString() + QStringLiteral(" x ") + q->FieldAt(10).AsString(), 14),
                                Esq(situacao, 8)}
                        .join(QLatin1Char(' ')),
                    Condensado(20));
                // Tickets in another situation are still listed with their value but stay out of
                // the total, so the printed column may add up to more than the total line.
                if (situacao == QLatin1String("N"))
                    total += valor;
            }
        }
        // A protocol without tickets still shows whose it is above its total.
        if (!cabecalho)
            pag.Iniciar();
        const QString traco(160, QLatin1Char('-'));
        pag.Linha(traco, Condensado(20));
        pag.Linha(QStringLiteral("T O T A L -- >") + QString(106, QLatin1Char(' ')) + Dinheiro(total, 0), Negrito(20));
        pag.Linha(traco, Condensado(20));
        Job.finish();
    } catch (...) {
        Job.abort();
        throw;
    }
}
