/*
 * Turns pre-processed partner rows into tickets in two passes. PrepararImportacao reads each
 * source row, translates its codes, reserves a ticket number and appends a row to a client data
 * set, noting failed checks in PROBLEMA_IDENTIFICADO. ImportarPassagens then writes, in one
 * transaction, the rows whose problem field is empty. Consultas serves the first pass with
 * prepared queries and remembers code lookups for its own lifetime. The passes share only the data
 * set, so the second trusts the padding, defaults and problem list the first left there.
 */
#pragma once

// The TotalBus import as it was before its numbers, checks and writes went by the set: a series
// routine call, two existence checks and five writes a line. The bench's side to beat, kept
// whole with the series routine of that time (Bench_CalcularSerieBilheteHoje, made by the bench).

#include "DataModule.h"
#include "DateTime.h"
#include "Exception.h"
#include "Formats.h"
#include "HistoricoPassagem.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "TotalBusImportacao.h"
#include "TotalBusLeitura.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <optional>

namespace totalbus_hoje {

using namespace totalbus;

// The source may carry the word NULL as text in any letter case, which counts as missing just like
// an empty string.
inline bool VazioOuNull(const QString& S)
{
    return S.isEmpty() || S.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

// The placeholders take, in order, the source line, the partner's series and the partner's number.
inline const QString SPassagemJaImportada =
    QStringLiteral("A passagem da linha %1 do arquivo (série %2, número %3) já foi importada do TotalBus.");

// What the checks read once per code in a run.
class Consultas {
public:
    // Prepares each statement once, to be rebound on every call. Conexao and Servicos are kept by
    // reference and must outlive this object.
    Consultas(SqlConnection& Conexao, const TServicosImportacao& Servicos) : m_servicos(Servicos), m_c(Conexao)
    {
        // Several sections may share one reference; the lowest Id wins, so the translation is the
        // same on every run.
        m_traducao = KyReadQuery(m_c, QStringLiteral("SELECT Codigo FROM Seccionamento"
                                                     " WHERE GlobusCodigoReferencia = :Codigo ORDER BY Id LIMIT 1"));
        m_seccionamento = KyReadQuery(
            m_c, QStringLiteral("SELECT EXISTS(SELECT * FROM Seccionamento WHERE Codigo = :Codigo AND Id > 0)"));
        m_linha =
            KyReadQuery(m_c, QStringLiteral("SELECT EXISTS(SELECT * FROM Linha WHERE Codigo = :Codigo AND Id > 0)"));
        m_passagem = KyReadQuery(m_c, QStringLiteral(R"(
            SELECT EXISTS(SELECT * FROM RoDaz.MVDQA50
                           WHERE Codigo = :Codigo AND Modelo = :Modelo AND Serie = :Serie AND Bilhete = :Bilhete))"));
        m_importada = KyReadQuery(m_c, QStringLiteral(R"(
            SELECT EXISTS(SELECT * FROM PassagemTotalBus
                           WHERE Empresa = :Empresa AND Serie = :Serie AND Numero = :Numero))"));
        // The call and the read that follows it are separate statements: the routine leaves its
        // row in a table of its own name, which m_reservado reads over the same connection.
        m_reservar =
            KyReadQuery(m_c, QStringLiteral("CALL Bench_CalcularSerieBilheteHoje(:Agencia, :Empresa, \"RESERVA\")"));
        m_reservado = KyReadQuery(m_c, QStringLiteral("SELECT Serie, Bilhete FROM Bench_CalcularSerieBilheteHoje"));
    }

    // The section code whose Globus reference is the TotalBus code; empty when none.
    QString Traduzir(const QString& Codigo)
    {
        auto it = m_traducoes.find(Codigo);
        // An empty code is stored as an empty translation without a query. A code that is not
        // found is remembered too, so repeated bad codes cost one read.
        if (it == m_traducoes.end())
            it = m_traducoes.insert(Codigo, Codigo.isEmpty() ? QString() : texto(*m_traducao, {{"Codigo", Codigo}}));
        return *it;
    }
    // The answer is cached, so a section or line added while this object lives is not noticed once
    // its code has been asked for.
    bool SeccionamentoExiste(const QString& Codigo) { return existe(m_seccionamentos, *m_seccionamento, Codigo); }
    bool LinhaExiste(const QString& Codigo) { return existe(m_linhas, *m_linha, Codigo); }
    // Applies the same padding as the insert in ImportarPassagens. If one side changes alone,
    // existing tickets are no longer found. Nothing is cached here, since the number differs from
    // row to row.
    bool PassagemExiste(const QString& Empresa, const QString& Modelo, const QString& Serie, const QString& Bilhete)
    {
        return sim(*m_passagem, {{"Codigo", Empresa},
                                 {"Modelo", PadLeft(Modelo, 10)},
                                 {"Serie", PadLeft(Serie, 5)},
                                 {"Bilhete", StrZero(Bilhete, 10)}});
    }
    // Looks for the partner's own number exactly as given, without padding, because
    // PassagemTotalBus stores it that way.
    bool JaImportada(const QString& Empresa, const QString& Serie, const QString& Numero)
    {
        return sim(*m_importada, {{"Empresa", Empresa}, {"Serie", Serie}, {"Numero", Numero}});
    }
    QString TipoLinha(const QString& Origem, const QString& Destino)
    {
        // The separator keeps pairs apart: without it, "1" with "12" and "11" with "2" would share
        // one entry.
        const QString k = Origem + QLatin1Char('|') + Destino;
        auto it = m_tipos.find(k);
        if (it == m_tipos.end())
            it = m_tipos.insert(k, m_servicos.TipoLinha(Origem, Destino));
        return *it;
    }
    // One series and number for the agency and company, the routine's locks held only for the call;
    // none when the routine gives no row.
    std::optional<std::pair<QString, QString>> Reservar(const QString& Agencia, const QString& Empresa)
    {
        std::optional<std::pair<QString, QString>> r;
        // The whole body may run again after a deadlock, so the call and the read of its result
        // must stay together inside it.
        KyRetryOnDeadlock(m_c, [&] {
            m_reservar->bind({{"Agencia", Agencia}, {"Empresa", Empresa}});
            m_reservar->ExecSQL();
            // Closed first so that Open runs the select again instead of keeping rows from an
            // earlier reservation.
            m_reservado->Close();
            m_reservado->Open();
            // Clears what a previous attempt may have stored; otherwise a rerun that finds no row
            // would return a stale number.
            r.reset();
            if (!m_reservado->IsEmpty())
                r = std::pair{m_reservado->FieldByName("Serie").AsString().trimmed(),
                              m_reservado->FieldByName("Bilhete").AsString().trimmed()};
            m_reservado->Close();
        });
        return r;
    }

private:
    // Returns the first column of the first row, or an empty string when there is no row. The
    // query is closed before binding and again after reading, ready for its next use.
    QString texto(TKyZReadOnlyQuery& q, const SqlBinds& b)
    {
        q.Close();
        q.bind(b);
        q.Open();
        const QString r = q.IsEmpty() ? QString() : q.FieldAt(0).AsString();
        q.Close();
        return r;
    }
    // No row gives an empty text, which converts to 0 and so counts as no.
    bool sim(TKyZReadOnlyQuery& q, const SqlBinds& b) { return texto(q, b).toInt() != 0; }
    // An empty code is false without asking the database, and that answer is cached like the
    // others.
    bool existe(QHash<QString, bool>& cache, TKyZReadOnlyQuery& q, const QString& Codigo)
    {
        auto it = cache.find(Codigo);
        if (it == cache.end())
            it = cache.insert(Codigo, !Codigo.isEmpty() && sim(q, {{"Codigo", Codigo}}));
        return *it;
    }

    const TServicosImportacao& m_servicos;
    SqlConnection& m_c;
    std::unique_ptr<TKyZReadOnlyQuery> m_traducao, m_seccionamento, m_linha, m_passagem, m_importada, m_reservar,
        m_reservado;
    QHash<QString, QString> m_traducoes, m_tipos;
    QHash<QString, bool> m_seccionamentos, m_linhas;
};

// Fills Importacao with one row per source row, good or bad, and returns how many it holds. A
// failed check never stops the pass; it only adds a code to the row's problem list. Passo runs
// after each posted row, and returning false ends the pass with EAbort.
inline int PrepararImportacao(SqlConnection& Conexao, const TServicosImportacao& Servicos, DataSet& PreProcessamento,
                              TKyClientDataSet& Importacao, const TConfiguracaoImportacao& Configuracao,
                              const std::function<bool()>& Passo = {})
{
    CriarDadosImportacao(Importacao);
    Consultas consultas(Conexao, Servicos);
    // These cover what the database cannot show yet: numbers and partner tickets met earlier in
    // this same pass, none of which has been written.
    QSet<QString> numerosDoPasso, identidadesDoPasso;
    // The loop moves the caller's cursor, so its position is kept and restored at the end.
    const auto marca = PreProcessamento.GetBookmark();
    for (PreProcessamento.First(); !PreProcessamento.Eof(); PreProcessamento.Next()) {
        const auto de = [&](const char* c) -> Field& { return PreProcessamento.FieldByName(QLatin1String(c)); };
        const auto para = [&](const char* c) -> Field& { return Importacao.FieldByName(QLatin1String(c)); };
        // Cuts the text to the target field's size, so a long name is shortened instead of
        // overflowing the field.
        const auto texto = [&](const char* c, const QString& v) { para(c).setAsString(v.left(para(c).Size())); };
        const QString anteriores = de("PROBLEMA_IDENTIFICADO").AsString();
        // Problems found before this pass are carried over, and the helper below adds a code only
        // once: "COD_LINHA, ASSENTO" stays the same if the line check fails again.
        QStringList problemas = anteriores.isEmpty() ? QStringList() : anteriores.split(QStringLiteral(", "));
        const auto problema = [&](const char* c) {
            if (!problemas.contains(QLatin1String(c)))
                problemas << QLatin1String(c);
        };
        Importacao.Append();
        const QString empresa = de("COD_EMPRESA").AsString();
        texto("COD_EMPRESA", empresa);
        const QString agencia = consultas.Traduzir(de("COD_AGENCIA").AsString());
        texto("COD_AGENCIA", agencia);
        // The section is checked by its translated code, so a source code without a translation is
        // reported as the same problem as an unknown section.
        if (agencia.isEmpty() || !consultas.SeccionamentoExiste(agencia))
            problema("COD_AGENCIA");
        // Copied as variants rather than as text, so an empty date stays null for the import to
        // see.
        for (const char* c : {"DATA_HORA_VENDA", "DATA_HORA_SERVICO", "DATA_HORA_VIAGEM"})
            para(c).setValue(de(c).Value());
        texto("COD_LINHA", de("COD_LINHA").AsString());
        if (!consultas.LinhaExiste(de("COD_LINHA").AsString()))
            problema("COD_LINHA");
        // Only 1 and 2 are accepted. Any other value leaves the field unset and marks the row.
        const QString sentido = de("SENTIDO_IDA").AsString();
        if (sentido == QLatin1String("1") || sentido == QLatin1String("2"))
            texto("SENTIDO_IDA", sentido);
        else
            problema("SENTIDO_IDA");
        const QString origem = consultas.Traduzir(de("COD_ORIGEM").AsString());
        const QString destino = consultas.Traduzir(de("COD_DESTINO").AsString());
        texto("COD_ORIGEM", origem);
        texto("COD_DESTINO", destino);
        if (origem.isEmpty() || !consultas.SeccionamentoExiste(origem))
            problema("COD_ORIGEM");
        if (destino.isEmpty() || !consultas.SeccionamentoExiste(destino))
            problema("COD_DESTINO");
        const QString assento = de("ASSENTO").AsString();
        // "00" is let through by name because its number is 0. "07" passes as 7, while "0", an
        // empty text and "12A" convert to 0 and are marked.
        if (assento == QLatin1String("00") || assento.toInt() >= 1)
            texto("ASSENTO", assento);
        else
            problema("ASSENTO");
        // Missing passenger data is not a problem for the row: it gets a fixed text, as the
        // document type below gets RG.
        for (const char* c : {"PASSAGEIRO", "DOCUMENTO", "TELEFONE"})
            texto(c, VazioOuNull(de(c).AsString()) ? QStringLiteral("NAO_INFORMADO") : de(c).AsString());
        const QString tipoDocumento = de("TIPO_DOCUMENTO").AsString();
        texto("TIPO_DOCUMENTO", VazioOuNull(tipoDocumento) ? QStringLiteral("RG") : tipoDocumento);
        texto("NUM_MODELO", Configuracao.Modelo);

        // A number the routine hands out twice in one pass is asked for again, a few times only.
        if (!agencia.isEmpty()) {
            std::optional<std::pair<QString, QString>> reserva;
            // Leaves the loop with a fresh number or with none. If the pass already holds A/10 and
            // the routine gives A/10 again, that one is dropped and another is asked for; A/11
            // then ends the loop. When all attempts repeat, the last reset leaves nothing and the
            // row is marked NUM_IMPRESO.
            for (int tentativa = 0; tentativa < TentativasReserva; ++tentativa) {
                reserva = consultas.Reservar(agencia, empresa);
                if (!reserva || !numerosDoPasso.contains(reserva->first + QLatin1Char('/') + reserva->second))
                    break;
                reserva.reset();
            }
            if (reserva) {
                // The key uses the trimmed values from Reservar, not the padded ones stored in the
                // row, so it must be built the same way as in the loop's test.
                numerosDoPasso.insert(reserva->first + QLatin1Char('/') + reserva->second);
                texto("NUM_SERIE", PadLeft(reserva->first, 5));
                texto("NUM_IMPRESO", StrZero(reserva->second, 10));
                // A reserved number can still belong to a ticket already in the ticket table; the
                // row then keeps the number but is marked and will not be imported.
                if (consultas.PassagemExiste(empresa, Configuracao.Modelo, reserva->first, reserva->second))
                    problema("PASSAGEM_EXISTE");
            } else {
                problema("NUM_IMPRESO");
            }
        }
        // The partner's own ticket, once imported, is never written again.
        const QString tbSerie = de("NUM_SERIE").AsString();
        const QString tbNumero = de("NUM_IMPRESO").AsString();
        texto("TB_SERIE", tbSerie);
        texto("TB_NUMERO", tbNumero);
        // A row without a partner number has no identity to compare, so it skips both tests.
        if (!tbNumero.isEmpty()) {
            const QString identidade = empresa + QLatin1Char('/') + tbSerie + QLatin1Char('/') + tbNumero;
            // The set catches a ticket repeated within the source, the table one imported earlier.
            // The first of two equal rows stays clear of this problem, but its identity is
            // recorded even if it fails another check, so the second is marked either way.
            if (identidadesDoPasso.contains(identidade) || consultas.JaImportada(empresa, tbSerie, tbNumero))
                problema("PASSAGEM_IMPORTADA");
            identidadesDoPasso.insert(identidade);
        }
        for (const char* c : {"TARIFA", "TAXA_EMBARQUE", "SEGURO", "PEDAGIO", "OUTROS"})
            para(c).setValue(de(c).Value());
        // An empty result means the category could not be mapped, and the row is marked.
        const QString categoria = CodigoCategoria(de("CATEGORIA_ONIBUS").AsString());
        texto("CATEGORIA_ONIBUS", categoria);
        if (categoria.isEmpty())
            problema("CATEGORIA_ONIBUS");
        const TTipoBilhete tipo = CodigoTipoBilhete(de("TIPO_BILHETE").AsString(), de("TIPO_VENDA").AsString());
        texto("TIPO_BILHETE", tipo.Codigo);
        texto("TIPO", tipo.Tipo);
        texto("TIPO_LINHA", consultas.TipoLinha(origem, destino));
        texto("TIPO_VENDA", de("TIPO_VENDA").AsString());
        para("LINHA_ARQUIVO").setValue(de("LINHA_ARQUIVO").Value());
        // Written last, once every check has had its chance to add a code; ImportarPassagens
        // decides by this field alone.
        texto("PROBLEMA_IDENTIFICADO", JuntarProblemas(problemas));
        Importacao.Post();
        if (Passo && !Passo())
            throw EAbort();
    }
    // Guards against a bookmark that no longer points to a row.
    if (PreProcessamento.BookmarkValid(marca))
        PreProcessamento.GotoBookmark(marca);
    Importacao.First();
    return Importacao.RecordCount();
}

// Writes every row free of problems and counts the rest as Ignorados. The commit comes only after
// the last row, so an exception or a false from Passo leaves before it and no part of the batch is
// committed.
inline TResultadoImportacao ImportarPassagens(SqlConnection& Conexao, const TServicosImportacao& Servicos,
                                              DataSet& Importacao, const TConfiguracaoImportacao& Configuracao,
                                              const std::function<bool()>& Passo = {})
{
    SqlConnection& c = Conexao;
    TResultadoImportacao r;
    const auto marca = Importacao.GetBookmark();
    SqlTransaction tx(c);
    // Server time is read once, so the history text, also built once, is identical for all tickets
    // of the batch.
    const TDateTime servidor = KyScalar(c, QStringLiteral("SELECT NOW()")).toDateTime();
    const QString historico = RemoverAcentos(THistoricoPassagem::DaSessao(SHistoricoImportacao, servidor).Texto());
    // Several columns share one named value: the line fills CodLin and Linha, the origin CodOrig
    // and CodEmb, the destination CodDes and Desemb, and the operator four columns. The sale date
    // also fills DataDigit. Changing one of these binds therefore changes each column that names
    // it.
    auto passagem = KyReadQuery(c, QStringLiteral(R"(
        INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, Venda, Hora, Saida, HorInic, Viagem,
                                   HorPart, CodLin, Linha, Sentido, CodOrig, CodEmb, CodDes, Desemb, Poltrona, Categ,
                                   Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, CodAgExt, Agencia, TipoBilh, SitBilh,
                                   NomePass, NumDoc, OrgExp, Fone, Operador, OperConf, OperResv, OpDigit, TipoSI,
                                   Tipo, DataCaixa, ExcBag, Desconto, Acres, MotViag, DataDigit, Class, TipLin)
        VALUES (:Empresa, :Empresa, :Modelo, :Serie, :Bilhete, :Venda, :Hora, :Saida, :HorInic, :Viagem, :HorPart,
                :Linha, :Linha, :Sentido, :Origem, :Origem, :Destino, :Destino, :Poltrona, :Categ, :Tarifa, :Seguro,
                :TaxaEmb, :Pedagio, :Balsa, :Agencia, :Agencia, :TipoBilh, 'N', :NomePass, :NumDoc, :OrgExp, :Fone,
                :Operador, :Operador, :Operador, :Operador, 'TB', :Tipo, '1900-01-01', 0, 0, 0, 0, :Venda, '02',
                :TipLin))"));
    auto identidade = KyReadQuery(c, QStringLiteral("INSERT INTO PassagemTotalBus (MVDQA50_Id, Empresa, Serie, Numero)"
                                                    " VALUES (:Id, :Empresa, :Serie, :Numero)"));
    for (Importacao.First(); !Importacao.Eof(); Importacao.Next()) {
        const auto v = [&](const char* campo) { return Importacao.FieldByName(QLatin1String(campo)).Value(); };
        const auto s = [&](const char* campo) { return Importacao.FieldByName(QLatin1String(campo)).AsString(); };
        // Any text at all in the problem field keeps the row out; it is counted but not reported
        // as an error.
        if (!s("PROBLEMA_IDENTIFICADO").isEmpty()) {
            ++r.Ignorados;
        } else {
            // A source moment is split over two columns: 05/05/2031 06:30 gives the date to Saida
            // and the time to HorInic. A null moment stays null in both instead of becoming a zero
            // date.
            const auto dia = [&](const char* campo) {
                const Variant d = v(campo);
                return d.isNullOrUnassigned() ? Variant::null() : Variant(d.toDateTime().datePart());
            };
            const auto hora = [&](const char* campo) {
                const Variant d = v(campo);
                return d.isNullOrUnassigned() ? Variant::null() : Variant(d.toDateTime().timePart());
            };
            // The types are given with the date, time and money values because those may be null,
            // and a null variant does not carry a type of its own. The series is trimmed and
            // padded again, since the field may already hold padding.
            passagem->bind({{"Empresa", s("COD_EMPRESA")},
                            {"Modelo", PadLeft(s("NUM_MODELO"), 10)},
                            {"Serie", PadLeft(s("NUM_SERIE").trimmed(), 5)},
                            {"Bilhete", StrZero(s("NUM_IMPRESO"), 10)},
                            {"Venda", dia("DATA_HORA_VENDA"), ftDate},
                            {"Hora", hora("DATA_HORA_VENDA"), ftTime},
                            {"Saida", dia("DATA_HORA_SERVICO"), ftDate},
                            {"HorInic", hora("DATA_HORA_SERVICO"), ftTime},
                            {"Viagem", dia("DATA_HORA_VIAGEM"), ftDate},
                            {"HorPart", hora("DATA_HORA_VIAGEM"), ftTime},
                            {"Linha", s("COD_LINHA")},
                            {"Sentido", s("SENTIDO_IDA")},
                            {"Origem", s("COD_ORIGEM")},
                            {"Destino", s("COD_DESTINO")},
                            {"Poltrona", s("ASSENTO")},
                            {"Categ", s("CATEGORIA_ONIBUS")},
                            {"Tarifa", v("TARIFA"), ftCurrency},
                            {"Seguro", v("SEGURO"), ftCurrency},
                            {"TaxaEmb", v("TAXA_EMBARQUE"), ftCurrency},
                            {"Pedagio", v("PEDAGIO"), ftCurrency},
                            {"Balsa", v("OUTROS"), ftCurrency},
                            {"Agencia", s("COD_AGENCIA")},
                            {"TipoBilh", s("TIPO_BILHETE")},
                            {"NomePass", s("PASSAGEIRO")},
                            {"NumDoc", s("DOCUMENTO")},
                            {"OrgExp", s("TIPO_DOCUMENTO")},
                            {"Fone", s("TELEFONE")},
                            {"Operador", Configuracao.Operador},
                            {"Tipo", s("TIPO")},
                            {"TipLin", s("TIPO_LINHA")}});
            passagem->ExecSQL();
            // Taken right after the ticket insert, before the identity and history inserts can
            // generate ids of their own. It ties those rows to this ticket.
            const int id = int(passagem->LastInsertId());
            // The callback is optional and runs before the commit, so it may be told of an id
            // whose ticket is never committed.
            if (Servicos.Registrar)
                Servicos.Registrar(id);
            identidade->bind(
                {{"Id", id}, {"Empresa", s("COD_EMPRESA")}, {"Serie", s("TB_SERIE")}, {"Numero", s("TB_NUMERO")}});
            // The check in PrepararImportacao may be out of date by now, as another run can have
            // imported the same ticket in between. The duplicate key error catches that case and
            // becomes a message naming the source line; any other SQL error passes on unchanged.
            try {
                identidade->ExecSQL();
            } catch (const ESqlError& e) {
                if (e.ErrorCode() != ErrorDuplicateKey)
                    throw;
                RaiseError(SPassagemJaImportada.arg(s("LINHA_ARQUIVO"), s("TB_SERIE"), s("TB_NUMERO")));
            }
            TDM::GravarHistoricoPassagem(c, id, historico);
            // Counted only after ticket, identity and history have all gone through.
            ++r.Importados;
        }
        // Asked for ignored rows too, so progress covers the whole data set and the user can stop
        // at any row.
        if (Passo && !Passo())
            throw EAbort();
    }
    tx.commit();
    // Reached only after the commit, so a failed or stopped import does not put the cursor back.
    if (Importacao.BookmarkValid(marca))
        Importacao.GotoBookmark(marca);
    return r;
}

} // namespace totalbus_hoje
