/*
 * Turns the rows read from a TotalBus file into tickets, in two passes that must run in this
 * order. PrepararImportacao copies each row into the import data set, translating its codes,
 * reserving a local series and number, and listing in PROBLEMA_IDENTIFICADO whatever stops it.
 * ImportarPassagens writes only the rows where that field is empty: the ticket, its TotalBus
 * identity and its history, in batches inside a block that restarts on a deadlock. The identity's
 * unique key has the last word on repeated tickets, and Chave imitates its comparison in memory.
 */
#include "TotalBusImportacao.h"

#include "DataModule.h"
#include "DateTime.h"
#include "Exception.h"
#include "Formats.h"
#include "HistoricoPassagem.h"
#include "HistoricoPassagens.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "TotalBusLeitura.h"
#include "uParametro.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace totalbus {

const QString SHistoricoImportacao = QStringLiteral("Passagem importada do TotalBus");

namespace {

const QString SPassagemJaImportada =
    QStringLiteral("A passagem da linha %1 do arquivo (série %2, número %3) já foi importada do TotalBus.");

// Accepts "null" in any case but does not trim, so a text with blanks around the word counts as a
// real value.
bool VazioOuNull(const QString& S)
{
    return S.isEmpty() || S.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

// A TotalBus number as the identity's unique key compares it: letters of either case and trailing
// blanks alike.
QString Chave(const QString& Numero)
{
    // "12AB  " and "12ab" both become "12ab". Only trailing blanks go, so leading ones still tell
    // two numbers apart. Both sides of a comparison must pass through here, or a match in the
    // database would be missed in memory.
    QString r = Numero.toCaseFolded();
    while (r.endsWith(QLatin1Char(' ')))
        r.chop(1);
    return r;
}

// The company's series' numbers among Numeros that PassagemTotalBus holds, as Chave gives them.
QSet<QString> NumerosImportados(SqlConnection& c, const QString& Empresa, const QString& Serie,
                                const QList<Variant>& Numeros)
{
    QSet<QString> r;
    // Slices keep each statement's marker count bounded: 12,000 numbers go as 5,000, 5,000 and
    // 2,000. An empty list runs no query and gives an empty set.
    constexpr qsizetype Lote = 5000;
    for (qsizetype de = 0; de < Numeros.size(); de += Lote) {
        // The binds are built anew for each slice, since KyBindList adds that slice's numbers to
        // the company and series.
        SqlBinds b{{"Empresa", Empresa}, {"Serie", Serie}};
        const QString lista = KyBindList("Numero", Numeros.mid(de, Lote), b);
        const auto q = KyOpenQuery(c,
                                   QStringLiteral("SELECT Numero FROM PassagemTotalBus"
                                                  " WHERE Empresa = :Empresa AND Serie = :Serie AND Numero IN (%1)")
                                       .arg(lista),
                                   b);
        for (; !q->Eof(); q->Next())
            r.insert(Chave(q->FieldAt(0).AsString()));
    }
    return r;
}

// What the checks read once per code in a run.
class Consultas {
public:
    // The statements are created once here and rebound for each use. The object keeps references
    // to the connection and the services, so both must outlive it. Its caches are not refreshed: a
    // section registered halfway through a preparation stays unknown until the next one.
    Consultas(SqlConnection& Conexao, const TServicosImportacao& Servicos) : m_servicos(Servicos), m_c(Conexao)
    {
        // Several sections may carry the same reference; the one with the lowest id wins, so that
        // repeated runs translate alike.
        m_traducao = KyReadQuery(m_c, QStringLiteral("SELECT Codigo FROM Seccionamento"
                                                     " WHERE GlobusCodigoReferencia = :Codigo ORDER BY Id LIMIT 1"));
        // Rows with an id of zero or less do not count as registered. The translation above does
        // not test this, so a code can be translated and still be refused here.
        m_seccionamento = KyReadQuery(
            m_c, QStringLiteral("SELECT EXISTS(SELECT * FROM Seccionamento WHERE Codigo = :Codigo AND Id > 0)"));
        m_linha =
            KyReadQuery(m_c, QStringLiteral("SELECT EXISTS(SELECT * FROM Linha WHERE Codigo = :Codigo AND Id > 0)"));
        m_passagem = KyReadQuery(m_c, QStringLiteral(R"(
            SELECT EXISTS(SELECT * FROM RoDaz.MVDQA50
                           WHERE Codigo = :Codigo AND Modelo = :Modelo AND Serie = :Serie AND Bilhete = :Bilhete))"));
        m_reservar =
            KyReadQuery(m_c, QStringLiteral("CALL Proc_CalcularSerieBilhete(:Agencia, :Empresa, \"RESERVA\")"));
        // The routine leaves its result in a table of its own name, which must be read after the
        // CALL on the same connection.
        m_reservado = KyReadQuery(m_c, QStringLiteral("SELECT Serie, Bilhete FROM Proc_CalcularSerieBilhete"));
        m_reservarLote = KyReadQuery(
            m_c, QStringLiteral("CALL Proc_CalcularSerieBilhetes(:Agencia, :Empresa, \"RESERVA\", :Quantidade)"));
        // Each reserved number comes back already checked against the tickets, which spares one
        // PassagemExiste query per row.
        m_reservadosLote = KyReadQuery(m_c, QStringLiteral(R"(
            SELECT Reserva.Serie, Reserva.Bilhete,
                   EXISTS(SELECT * FROM RoDaz.MVDQA50
                           WHERE Codigo = :Codigo AND Modelo = :Modelo AND Serie = Reserva.Serie
                             AND Bilhete = Reserva.Bilhete) AS Existe
              FROM Proc_CalcularSerieBilhetes AS Reserva
             ORDER BY Reserva.Bilhete)"));
    }

    // The section code whose Globus reference is the TotalBus code; empty when none.
    QString Traduzir(const QString& Codigo)
    {
        // Misses are cached too, as an empty text, so an unknown code repeated over thousands of
        // rows costs one query. An empty code costs none.
        auto it = m_traducoes.find(Codigo);
        if (it == m_traducoes.end())
            it = m_traducoes.insert(Codigo, Codigo.isEmpty() ? QString() : texto(*m_traducao, {{"Codigo", Codigo}}));
        return *it;
    }
    bool SeccionamentoExiste(const QString& Codigo) { return existe(m_seccionamentos, *m_seccionamento, Codigo); }
    bool LinhaExiste(const QString& Codigo) { return existe(m_linhas, *m_linha, Codigo); }
    bool PassagemExiste(const QString& Empresa, const QString& Modelo, const QString& Serie, const QString& Bilhete)
    {
        // The values are padded exactly as ImportarPassagens writes them, the number 77 as
        // 0000000077. A change to the widths in one place must be made in the other, or existing
        // tickets would not be found.
        return sim(*m_passagem, {{"Codigo", Empresa},
                                 {"Modelo", PadLeft(Modelo, 10)},
                                 {"Serie", PadLeft(Serie, 5)},
                                 {"Bilhete", StrZero(Bilhete, 10)}});
    }
    QString TipoLinha(const QString& Origem, const QString& Destino)
    {
        // Direction is part of the key: 0012|0013 and 0013|0012 are asked for and kept separately.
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
        KyRetryOnDeadlock(m_c, [&] {
            m_reservar->bind({{"Agencia", Agencia}, {"Empresa", Empresa}});
            m_reservar->ExecSQL();
            m_reservado->Close();
            m_reservado->Open();
            // The block may run again after a deadlock, so the result of an earlier attempt is
            // dropped before the new one is read.
            r.reset();
            if (!m_reservado->IsEmpty())
                r = std::pair{m_reservado->FieldByName("Serie").AsString().trimmed(),
                              m_reservado->FieldByName("Bilhete").AsString().trimmed()};
            m_reservado->Close();
        });
        return r;
    }

    // Quantidade series and numbers for the agency and company in one call of the routine, in
    // order, each with whether a ticket of the model already holds it; fewer when the routine
    // gives fewer.
    struct Reservado {
        // The pair is kept trimmed, and callers pad it when they store or compare it. Existe
        // refers to the model passed to ReservarLote.
        QString Serie, Bilhete;
        bool Existe = false;
    };
    std::vector<Reservado> ReservarLote(const QString& Agencia, const QString& Empresa, int Quantidade,
                                        const QString& Modelo)
    {
        std::vector<Reservado> r;
        KyRetryOnDeadlock(m_c, [&] {
            // As in Reservar, a repeated attempt starts from an empty list; otherwise the numbers
            // of the failed attempt would be handed out beside the new ones.
            r.clear();
            m_reservarLote->bind({{"Agencia", Agencia}, {"Empresa", Empresa}, {"Quantidade", Quantidade}});
            m_reservarLote->ExecSQL();
            m_reservadosLote->Close();
            // The model is padded to the ten characters of the ticket key, because Existe compares
            // it with the stored column.
            m_reservadosLote->bind({{"Codigo", Empresa}, {"Modelo", PadLeft(Modelo, 10)}});
            m_reservadosLote->Open();
            r.reserve(std::size_t(Quantidade));
            // The fields are looked up by name once, before the loop, instead of three times for
            // each row.
            Field& serie = m_reservadosLote->FieldByName("Serie");
            Field& bilhete = m_reservadosLote->FieldByName("Bilhete");
            Field& existe = m_reservadosLote->FieldByName("Existe");
            for (; !m_reservadosLote->Eof(); m_reservadosLote->Next())
                r.push_back({serie.AsString().trimmed(), bilhete.AsString().trimmed(), existe.AsInteger() != 0});
            m_reservadosLote->Close();
        });
        return r;
    }
    // The company's series' TotalBus numbers among Numeros already imported, as the key compares
    // them (Chave).
    QSet<QString> Importadas(const QString& Empresa, const QString& Serie, const QList<Variant>& Numeros)
    {
        return NumerosImportados(m_c, Empresa, Serie, Numeros);
    }

private:
    // Gives the first column of the first row, or an empty text when there is none. The statement
    // is closed both before binding and after reading, so that the next caller can rebind it.
    QString texto(TKyZReadOnlyQuery& q, const SqlBinds& b)
    {
        q.Close();
        q.bind(b);
        q.Open();
        const QString r = q.IsEmpty() ? QString() : q.FieldAt(0).AsString();
        q.Close();
        return r;
    }
    // An EXISTS result of "1" gives true; "0" or no row at all gives false, since an empty text
    // converts to 0.
    bool sim(TKyZReadOnlyQuery& q, const SqlBinds& b) { return texto(q, b).toInt() != 0; }
    // An empty code is stored as missing without touching the database. The three parameters go
    // together: each cache belongs to one statement, and mixing them would answer for the wrong
    // table.
    bool existe(QHash<QString, bool>& cache, TKyZReadOnlyQuery& q, const QString& Codigo)
    {
        auto it = cache.find(Codigo);
        if (it == cache.end())
            it = cache.insert(Codigo, !Codigo.isEmpty() && sim(q, {{"Codigo", Codigo}}));
        return *it;
    }

    const TServicosImportacao& m_servicos;
    SqlConnection& m_c;
    std::unique_ptr<TKyZReadOnlyQuery> m_traducao, m_seccionamento, m_linha, m_passagem, m_reservar, m_reservado,
        m_reservarLote, m_reservadosLote;
    QHash<QString, QString> m_traducoes, m_tipos;
    QHash<QString, bool> m_seccionamentos, m_linhas;
};

} // namespace

// A parameter that is not configured, or holds only blanks, leaves the default of
// TConfiguracaoImportacao in place. Blanks are trimmed before the cut, so they do not use up the
// ten characters of the model or the six of the operator.
TConfiguracaoImportacao CarregarConfiguracaoImportacao(SqlConnection& Conexao)
{
    TParametro parametros(&Conexao);
    const QString modelo = QStringLiteral("TotalBusModelo");
    const QString operador = QStringLiteral("TotalBusOperador");
    const TParametrosLidos lidos = parametros.Ler({modelo, operador}, QString());
    TConfiguracaoImportacao c;
    if (lidos.Configurado(modelo) && !lidos.AsString(modelo).trimmed().isEmpty())
        c.Modelo = lidos.AsString(modelo).trimmed().left(10);
    if (lidos.Configurado(operador) && !lidos.AsString(operador).trimmed().isEmpty())
        c.Operador = lidos.AsString(operador).trimmed().left(6);
    return c;
}

// The sizes are more than display widths: PrepararImportacao cuts each text to the size declared
// here. NUM_SERIE and NUM_IMPRESO receive the locally reserved number, while TB_SERIE and
// TB_NUMERO keep the one from the file, which identifies the ticket in later imports.
void CriarDadosImportacao(TKyClientDataSet& Dados)
{
    Dados.Criar({
        {"COD_EMPRESA", ftString, 5},
        {"COD_AGENCIA", ftString, 4},
        {"DATA_HORA_VENDA", ftDateTime, 0},
        {"DATA_HORA_SERVICO", ftDateTime, 0},
        {"DATA_HORA_VIAGEM", ftDateTime, 0},
        {"COD_LINHA", ftString, 5},
        {"SENTIDO_IDA", ftString, 1},
        {"COD_ORIGEM", ftString, 4},
        {"COD_DESTINO", ftString, 4},
        {"ASSENTO", ftString, 2},
        {"PASSAGEIRO", ftString, 30},
        {"TIPO_DOCUMENTO", ftString, 6},
        {"DOCUMENTO", ftString, 15},
        {"TELEFONE", ftString, 12},
        {"NUM_MODELO", ftString, 10},
        {"NUM_SERIE", ftString, 5},
        {"NUM_IMPRESO", ftString, 10},
        {"TARIFA", ftCurrency, 0},
        {"TAXA_EMBARQUE", ftCurrency, 0},
        {"SEGURO", ftCurrency, 0},
        {"PEDAGIO", ftCurrency, 0},
        {"OUTROS", ftCurrency, 0},
        {"CATEGORIA_ONIBUS", ftString, 30},
        {"TIPO_BILHETE", ftString, 30},
        {"TIPO_LINHA", ftString, 5},
        {"TIPO", ftString, 1},
        {"TIPO_VENDA", ftString, 30},
        {"PROBLEMA_IDENTIFICADO", ftString, 255},
        {"LINHA_ARQUIVO", ftInteger, 0, "Linha do arquivo", 0, coOculto},
        {"TB_SERIE", ftString, 10, "Série TotalBus", 0, coOculto},
        {"TB_NUMERO", ftString, 10, "Número TotalBus", 0, coOculto},
    });
}

// The whole text must match, apart from case: "Leito" gives 03, but an unlisted text gives an
// empty code, which PrepararImportacao reports as a problem.
QString CodigoCategoria(const QString& Texto)
{
    static const QHash<QString, QString> codigos{
        {QStringLiteral("CONVENCIONAL COM W/C"), QStringLiteral("06")},
        {QStringLiteral("CONVENCIONAL SEM W/C"), QStringLiteral("02")},
        {QStringLiteral("LEITO"), QStringLiteral("03")},
        {QStringLiteral("SEMI-LEITO"), QStringLiteral("04")},
        {QStringLiteral("EXECUTIVO"), QStringLiteral("05")},
        {QStringLiteral("IMIGRANTE"), QStringLiteral("07")},
        {QStringLiteral("CAMA"), QStringLiteral("10")},
    };
    return codigos.value(Texto.toUpper());
}

// The sales channel counts only for normal tickets: "Normal" with "Venda de internet" gives 15,
// and with an unlisted channel 01. Other types ignore it. Unlike the category, an unknown type is
// no problem and falls back to 01.
TTipoBilhete CodigoTipoBilhete(const QString& TipoBilhete, const QString& TipoVenda)
{
    const QString t = TipoBilhete.toUpper();
    if (t == QLatin1String("NORMAL")) {
        static const QHash<QString, QString> canais{
            {QStringLiteral("VENDA DE INTERNET"), QStringLiteral("15")},
            {QStringLiteral("VENDA CENTRAL TELEFONICA"), QStringLiteral("12")},
            {QStringLiteral("VENDA MANUAL"), QStringLiteral("07")},
            {QStringLiteral("TPV_CAMBIO_VIAJE"), QStringLiteral("02")},
        };
        return {canais.value(TipoVenda.toUpper(), QStringLiteral("01")), QString()};
    }
    // The Ç needs a UTF-16 literal: QLatin1String would read its two UTF-8 bytes as two characters
    // and the comparison would fail.
    if (t == QStringLiteral("ESPAÇO MULHER"))
        return {QStringLiteral("01"), QStringLiteral("3")};
    if (t == QLatin1String("MELHOR IDADE"))
        return {QStringLiteral("11"), QStringLiteral("5")};
    static const QHash<QString, QString> tipos{
        {QStringLiteral("REQUISITADA"), QStringLiteral("02")},
        {QStringLiteral("ACOMPANHANTE PASSE LIVRE"), QStringLiteral("06")},
        {QStringLiteral("CORTESIA FUNCIONARIO"), QStringLiteral("17")},
        {QStringLiteral("CORTESIA TERCEIROS"), QStringLiteral("17")},
        {QStringLiteral("ESTUDANTE"), QStringLiteral("18")},
        {QStringLiteral("GRAT. AUDITORES TRAB"), QStringLiteral("09")},
        {QStringLiteral("GRATUIDADE CRIANCA"), QStringLiteral("08")},
        {QStringLiteral("GRATUIDADE PM-AM"), QStringLiteral("16")},
        {QStringLiteral("GRATUIDADE PM-RO"), QStringLiteral("16")},
        {QStringLiteral("IDOSO 100%"), QStringLiteral("11")},
        {QStringLiteral("IDOSO 50%"), QStringLiteral("11")},
        {QStringLiteral("JOVEM 100%"), QStringLiteral("10")},
        {QStringLiteral("JOVEM 50%"), QStringLiteral("10")},
        {QStringLiteral("PASSE LIVRE DEFICIENTE"), QStringLiteral("06")},
        {QStringLiteral("PASSE LIVRE DEFICIENTE 50%"), QStringLiteral("06")},
    };
    return {tipos.value(t, QStringLiteral("01")), QString()};
}

// The two strings run in parallel, the letter at one position of the first being replaced by the
// one at the same position of the second, so "Ação" becomes "Acao". Any addition must go into both
// at the same place. Characters not listed pass unchanged.
QString RemoverAcentos(const QString& Texto)
{
    static const QString com = QStringLiteral("áéíóúÁÉÍÓÚàèìòùÀÈÌÒÙäëïöüÄËÏÖÜãõÃÕâêîôûÂÊÎÔÛçÇñÑ");
    static const QString sem = QStringLiteral("aeiouAEIOUaeiouAEIOUaeiouAEIOUaoAOaeiouAEIOUcCnN");
    QString r = Texto;
    for (QChar& c : r) {
        const qsizetype i = com.indexOf(c);
        if (i >= 0)
            c = sem[i];
    }
    return r;
}

// Both functions capture the data module by reference, so it must live as long as the returned
// services are in use.
TServicosImportacao ServicosDoDataModule(TDM& Dm)
{
    return {
        .TipoLinha = [&Dm](const QString& Origem, const QString& Destino) { return Dm.CalcTipLin(Origem, Destino); },
        .Registrar = [&Dm](int Id) { Dm.LogArquivoTeste(QStringLiteral("Importação TotalBus"), QString::number(Id)); }};
}

// Reads the source twice: first to count the numbers needed and collect the TotalBus tickets, then
// to build the rows. Every source row gives one import row, with its problems listed instead of
// being dropped, and the result is their count. When Passo returns false, EAbort leaves the
// function.
int PrepararImportacao(SqlConnection& Conexao, const TServicosImportacao& Servicos, DataSet& PreProcessamento,
                       TKyClientDataSet& Importacao, const TConfiguracaoImportacao& Configuracao,
                       const std::function<bool()>& Passo)
{
    CriarDadosImportacao(Importacao);
    Consultas consultas(Conexao, Servicos);
    // The first set holds the local numbers given in this run, the second the TotalBus tickets
    // already met in this file. Neither can be seen in the database yet.
    QSet<QString> numerosDoPasso, identidadesDoPasso;
    const auto marca = PreProcessamento.GetBookmark();
    // The numbers of each agency and company taken in one call, and the partner's tickets already
    // imported read in one statement a series, before the rows are built in file order.
    struct Pedido {
        // Quantidade is counted in the first scan, Numeros is filled by a single call after it,
        // and Proximo points to the next number not yet given to a row.
        int Quantidade = 0;
        std::vector<Consultas::Reservado> Numeros = {};
        std::size_t Proximo = 0;
    };
    QHash<QString, Pedido> pedidos;
    // QHash has no dependable order, so the keys are also listed as first met, and the routine is
    // called in the order of the file.
    QList<QString> ordemPedidos;
    QHash<QString, QList<Variant>> numerosTB;
    QHash<QString, QSet<QString>> importadas;
    // The key is split again at this control character, so the order of its parts matters: agency
    // then company for the requests, company then series for the TotalBus numbers.
    const auto chaveDe = [](const QString& a, const QString& b) { return a + QChar(u'\x1f') + b; };
    for (PreProcessamento.First(); !PreProcessamento.Eof(); PreProcessamento.Next()) {
        const QString empresa = PreProcessamento.FieldByName(QStringLiteral("COD_EMPRESA")).AsString();
        const QString agencia =
            consultas.Traduzir(PreProcessamento.FieldByName(QStringLiteral("COD_AGENCIA")).AsString());
        // A row whose agency has no translation asks for no number. The second scan tests the same
        // condition, so the count matches the rows that will draw from the request.
        if (!agencia.isEmpty()) {
            const QString k = chaveDe(agencia, empresa);
            if (!pedidos.contains(k))
                ordemPedidos << k;
            ++pedidos[k].Quantidade;
        }
        const QString tbNumero = PreProcessamento.FieldByName(QStringLiteral("NUM_IMPRESO")).AsString();
        // A row without a TotalBus number has no identity to compare and is left out of the search
        // for earlier imports.
        if (!tbNumero.isEmpty())
            numerosTB[chaveDe(empresa, PreProcessamento.FieldByName(QStringLiteral("NUM_SERIE")).AsString())]
                << Variant(tbNumero);
    }
    for (const QString& k : std::as_const(ordemPedidos)) {
        const QStringList ae = k.split(QChar(u'\x1f'));
        Pedido& p = pedidos[k];
        // Rows that later turn out to have other problems are counted too, so they also use up a
        // reserved number.
        p.Numeros = consultas.ReservarLote(ae[0], ae[1], p.Quantidade, Configuracao.Modelo);
    }
    for (auto it = numerosTB.cbegin(); it != numerosTB.cend(); ++it) {
        const QStringList es = it.key().split(QChar(u'\x1f'));
        importadas.insert(it.key(), consultas.Importadas(es[0], es[1], it.value()));
    }
    for (PreProcessamento.First(); !PreProcessamento.Eof(); PreProcessamento.Next()) {
        const auto de = [&](const char* c) -> Field& { return PreProcessamento.FieldByName(QLatin1String(c)); };
        const auto para = [&](const char* c) -> Field& { return Importacao.FieldByName(QLatin1String(c)); };
        // Cuts the text to the target column before setting it, so long input is shortened without
        // being reported.
        const auto texto = [&](const char* c, const QString& v) { para(c).setAsString(v.left(para(c).Size())); };
        const QString anteriores = de("PROBLEMA_IDENTIFICADO").AsString();
        // Problems found while reading are carried over, which keeps a row with an unreadable date
        // out of the import. The helper below adds a name only once, so a column flagged in both
        // steps appears a single time.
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
        if (agencia.isEmpty() || !consultas.SeccionamentoExiste(agencia))
            problema("COD_AGENCIA");
        // The raw value is copied, so a date the reader could not understand stays null; the
        // problem it recorded travels with the row.
        for (const char* c : {"DATA_HORA_VENDA", "DATA_HORA_SERVICO", "DATA_HORA_VIAGEM"})
            para(c).setValue(de(c).Value());
        texto("COD_LINHA", de("COD_LINHA").AsString());
        if (!consultas.LinhaExiste(de("COD_LINHA").AsString()))
            problema("COD_LINHA");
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
        // The text "00" has to be named, because it converts to 0 as "AB" does: "07" passes as 7,
        // while "-1" and "AB" are flagged and leave the column unset.
        if (assento == QLatin1String("00") || assento.toInt() >= 1)
            texto("ASSENTO", assento);
        else
            problema("ASSENTO");
        for (const char* c : {"PASSAGEIRO", "DOCUMENTO", "TELEFONE"})
            texto(c, VazioOuNull(de(c).AsString()) ? QStringLiteral("NAO_INFORMADO") : de(c).AsString());
        const QString tipoDocumento = de("TIPO_DOCUMENTO").AsString();
        // A missing document type is not a problem: it becomes RG, just as missing passenger data
        // gets a fixed text.
        texto("TIPO_DOCUMENTO", VazioOuNull(tipoDocumento) ? QStringLiteral("RG") : tipoDocumento);
        texto("NUM_MODELO", Configuracao.Modelo);

        // A number the routine hands out twice in one pass is asked for again, a few times only.
        if (!agencia.isEmpty()) {
            // The row's number from its agency's call; one given twice is asked for again alone.
            Pedido& pedido = pedidos[chaveDe(agencia, empresa)];
            std::optional<std::pair<QString, QString>> reserva;
            std::optional<bool> existe;
            // When the routine gave fewer numbers than requested, the last rows find none left.
            // They go straight to the NUM_IMPRESO problem, with no single request.
            if (pedido.Proximo < pedido.Numeros.size()) {
                const Consultas::Reservado& n = pedido.Numeros[pedido.Proximo++];
                reserva = std::pair{n.Serie, n.Bilhete};
                existe = n.Existe;
            }
            // Runs only while the number was already given in this run. With a limit of 3, a
            // repeated number leads to at most two single requests; after that the pair stays
            // empty, which ends the loop and flags the row.
            for (int tentativa = 1;
                 reserva && numerosDoPasso.contains(reserva->first + QLatin1Char('/') + reserva->second); ++tentativa) {
                reserva.reset();
                // The batch's answer belongs to the number being discarded. Clearing it makes the
                // check below query the replacement.
                existe.reset();
                if (tentativa < TentativasReserva)
                    reserva = consultas.Reservar(agencia, empresa);
            }
            if (reserva) {
                numerosDoPasso.insert(reserva->first + QLatin1Char('/') + reserva->second);
                texto("NUM_SERIE", PadLeft(reserva->first, 5));
                texto("NUM_IMPRESO", StrZero(reserva->second, 10));
                // The row keeps its number even when a ticket already holds it, but the problem
                // prevents it from being written.
                if (existe ? *existe
                           : consultas.PassagemExiste(empresa, Configuracao.Modelo, reserva->first, reserva->second))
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
        if (!tbNumero.isEmpty()) {
            const QString identidade = empresa + QLatin1Char('/') + tbSerie + QLatin1Char('/') + tbNumero;
            // Within one file the first row of a repeated ticket passes and the later ones are
            // flagged. The identity is recorded even if the row has other problems, so a repeat
            // after a rejected row is flagged as well.
            if (identidadesDoPasso.contains(identidade)
                || importadas.value(chaveDe(empresa, tbSerie)).contains(Chave(tbNumero)))
                problema("PASSAGEM_IMPORTADA");
            identidadesDoPasso.insert(identidade);
        }
        for (const char* c : {"TARIFA", "TAXA_EMBARQUE", "SEGURO", "PEDAGIO", "OUTROS"})
            para(c).setValue(de(c).Value());
        const QString categoria = CodigoCategoria(de("CATEGORIA_ONIBUS").AsString());
        texto("CATEGORIA_ONIBUS", categoria);
        if (categoria.isEmpty())
            problema("CATEGORIA_ONIBUS");
        const TTipoBilhete tipo = CodigoTipoBilhete(de("TIPO_BILHETE").AsString(), de("TIPO_VENDA").AsString());
        texto("TIPO_BILHETE", tipo.Codigo);
        texto("TIPO", tipo.Tipo);
        // Asked for even when a code is empty; the cache then answers for other rows with the same
        // pair.
        texto("TIPO_LINHA", consultas.TipoLinha(origem, destino));
        texto("TIPO_VENDA", de("TIPO_VENDA").AsString());
        para("LINHA_ARQUIVO").setValue(de("LINHA_ARQUIVO").Value());
        // An empty text here is the one condition ImportarPassagens checks before writing a row.
        texto("PROBLEMA_IDENTIFICADO", JuntarProblemas(problemas));
        Importacao.Post();
        if (Passo && !Passo())
            throw EAbort();
    }
    // Both scans moved the source's cursor, so the caller's position is restored if the bookmark
    // still holds.
    if (PreProcessamento.BookmarkValid(marca))
        PreProcessamento.GotoBookmark(marca);
    Importacao.First();
    return Importacao.RecordCount();
}

// Writes the rows without problems and returns how many were written and skipped. The whole loop
// is inside the retried block, so everything it accumulates, in the result, the batch and the ids,
// must start empty on each attempt. An error or a false Passo leaves by exception.
TResultadoImportacao ImportarPassagens(SqlConnection& Conexao, const TServicosImportacao& Servicos, DataSet& Importacao,
                                       const TConfiguracaoImportacao& Configuracao, const std::function<bool()>& Passo)
{
    SqlConnection& c = Conexao;
    TResultadoImportacao r;
    const auto marca = Importacao.GetBookmark();
    // Two workstations importing at once meet on the ticket key's gap locks: the server ends one
    // pass, which starts over from the first row. The text log takes the ids of the pass that ran
    // to its end or to its refusal, once.
    QList<int> registrados;
    // Called after the retried block has ended, either way, because entries in the text log cannot
    // be taken back when an attempt restarts.
    const auto registrar = [&] {
        if (Servicos.Registrar)
            for (int id : registrados)
                Servicos.Registrar(id);
    };
    try {
        KyRetryOnDeadlock(c, [&] {
            // Without these two resets, a second attempt would add its counts and ids to those of
            // the one the server ended.
            r = {};
            registrados.clear();
            // One reading of the server's clock serves all the history entries of the attempt,
            // whatever the workstation's own time.
            const TDateTime servidor = KyScalar(c, QStringLiteral("SELECT NOW()")).toDateTime();
            const QString historico =
                RemoverAcentos(THistoricoPassagem::DaSessao(SHistoricoImportacao, servidor).Texto());
            // The rows go a few thousand at a time: the tickets in multi-row inserts, their ids read back
            // by the ticket key, then their identities and their history entries by the set.
            constexpr qsizetype Lote = 2000;
            // A ticket row's 30 values stand at 40 markers, and a statement takes 65,535 at most.
            const KyMultiInsertLimits limites{.values = 45000, .bytes = 8 * 1024 * 1024};
            // Keeps what is needed after the ticket is sent: the key to read its id back, the
            // TotalBus identity, and the file line for messages. An Id of 0 means not found yet.
            struct Escrita {
                QString Empresa, Modelo, Serie, Bilhete, TbSerie, TbNumero, LinhaArquivo;
                int Id = 0;
            };
            std::vector<Escrita> lote;
            lote.reserve(Lote);
            QSet<QString> identidades;
            KyMultiInsert passagens(c, QStringLiteral(R"(
        INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, Venda, Hora, Saida, HorInic, Viagem,
                                   HorPart, CodLin, Linha, Sentido, CodOrig, CodEmb, CodDes, Desemb, Poltrona, Categ,
                                   Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, CodAgExt, Agencia, TipoBilh, SitBilh,
                                   NomePass, NumDoc, OrgExp, Fone, Operador, OperConf, OperResv, OpDigit, TipoSI,
                                   Tipo, DataCaixa, ExcBag, Desconto, Acres, MotViag, DataDigit, Class, TipLin))"),
                                    {}, limites);
            // Each %n is the nth value given to passagens.Add, so the two lists must change
            // together. Some values fill several columns: %1 goes to Codigo and Empresa, %13 to
            // CodOrig and CodEmb, %28 to the four operator columns, and %5, the sale date, returns
            // in DataDigit.
            const QString modeloLinha = QStringLiteral("(%1, %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %11, %12, "
                                                       "%13, %13, %14, %14, %15, %16, %17, %18, %19,"
                                                       " %20, %21, %22, %22, %23, 'N', %24, %25, %26, %27, %28, %28, "
                                                       "%28, %28, 'TB', %29, '1900-01-01', 0, 0, 0, 0,"
                                                       " %5, '02', %30)");
            // The order is fixed: the tickets go first because their ids exist only afterwards,
            // and the identities and history need those ids. The batch is emptied last, once
            // nothing refers to its rows.
            const auto gravarLote = [&] {
                // The call after the loop finds nothing to write when the last batch was exactly
                // full or no row qualified.
                if (lote.empty())
                    return;
                passagens.Send();
                // The ids by the ticket key, one statement a company, model and series.
                QHash<QString, QList<std::size_t>> porSerie;
                // Groups hold positions in the batch, not copies, so the ids read back can be
                // stored in the original entries.
                for (std::size_t i = 0; i < lote.size(); ++i)
                    porSerie[lote[i].Empresa + QChar(u'\x1f') + lote[i].Modelo + QChar(u'\x1f') + lote[i].Serie] << i;
                for (auto it = porSerie.cbegin(); it != porSerie.cend(); ++it) {
                    QHash<QString, std::size_t> porBilhete;
                    QList<Variant> bilhetes;
                    for (std::size_t i : it.value()) {
                        porBilhete.insert(lote[i].Bilhete, i);
                        bilhetes << Variant(lote[i].Bilhete);
                    }
                    // All entries of a group share company, model and series, so the first one can
                    // supply the binds for the whole statement.
                    const Escrita& primeira = lote[it.value().first()];
                    SqlBinds b{{"Codigo", primeira.Empresa}, {"Modelo", primeira.Modelo}, {"Serie", primeira.Serie}};
                    const QString lista = KyBindList("Bilhete", bilhetes, b);
                    const auto ids =
                        KyOpenQuery(c,
                                    QStringLiteral("SELECT Id, Bilhete FROM RoDaz.MVDQA50 WHERE Codigo = :Codigo"
                                                   " AND Modelo = :Modelo AND Serie = :Serie AND Bilhete IN (%1)")
                                        .arg(lista),
                                    b);
                    for (; !ids->Eof(); ids->Next()) {
                        // The match is by exact text, which works because the number was written
                        // in the same ten-digit form kept in the entry.
                        const auto achado = porBilhete.constFind(ids->FieldAt(1).AsString());
                        if (achado != porBilhete.cend())
                            lote[*achado].Id = ids->FieldAt(0).AsInteger();
                    }
                }
                KyMultiInsert identidade(
                    c, QStringLiteral("INSERT INTO PassagemTotalBus (MVDQA50_Id, Empresa, Serie, Numero)"), {},
                    limites);
                QList<int> escritas;
                for (const Escrita& e : lote) {
                    // Stops before an identity could be written without its ticket; one entry not
                    // found refuses the whole batch.
                    if (e.Id == 0)
                        RaiseError(
                            QStringLiteral("A passagem da linha %1 do arquivo não foi encontrada depois de gravada.")
                                .arg(e.LinhaArquivo));
                    identidade.Add({e.Id, e.Empresa, e.TbSerie, e.TbNumero});
                    escritas << e.Id;
                }
                try {
                    identidade.Send();
                } catch (const ESqlError& erro) {
                    // Only a repeated key is explained below. Other errors pass on unchanged,
                    // among them the deadlock that KyRetryOnDeadlock has to see to restart.
                    if (erro.ErrorCode() != ErrorDuplicateKey)
                        throw;
                    // The first line of the file whose partner ticket was imported before, as a row at a time
                    // would have found it.
                    std::size_t primeira = 0;
                    {
                        QHash<QString, QList<Variant>> porSerie;
                        for (const Escrita& e : lote)
                            porSerie[e.Empresa + QChar(u'\x1f') + e.TbSerie] << Variant(e.TbNumero);
                        QSet<QString> antes;
                        // The key is cut back into company and series, and each number found is
                        // joined to it again, so that equal numbers of different series are not
                        // confused.
                        for (auto it = porSerie.cbegin(); it != porSerie.cend(); ++it)
                            for (const QString& n : NumerosImportados(c, it.key().section(QChar(u'\x1f'), 0, 0),
                                                                      it.key().section(QChar(u'\x1f'), 1), it.value()))
                                antes.insert(it.key() + QChar(u'\x1f') + n);
                        QSet<QString> doLote;
                        // A row is to blame if its ticket was stored before or appears earlier in
                        // the batch: for the numbers A1, B2 and a1 the search ends at the third.
                        // It stops at the last index at the latest, so there is always a valid
                        // entry to name.
                        for (; primeira + 1 < lote.size(); ++primeira) {
                            const Escrita& e = lote[primeira];
                            const QString k =
                                e.Empresa + QChar(u'\x1f') + e.TbSerie + QChar(u'\x1f') + Chave(e.TbNumero);
                            if (antes.contains(k) || doLote.contains(k))
                                break;
                            doLote.insert(k);
                        }
                    }
                    // The log receives the ids up to and including the refused row, as if the rows
                    // had been written one at a time.
                    for (std::size_t i = 0; i <= primeira; ++i)
                        registrados << lote[i].Id;
                    const Escrita& e = lote[primeira];
                    RaiseError(SPassagemJaImportada.arg(e.LinhaArquivo, e.TbSerie, e.TbNumero));
                }
                // The ids join the log list only after their identities were accepted; the refusal
                // above adds its own share before raising the error.
                for (const Escrita& e : lote)
                    registrados << e.Id;
                GravarHistoricoPassagens(c, escritas, historico);
                lote.clear();
            };
            for (Importacao.First(); !Importacao.Eof(); Importacao.Next()) {
                const auto v = [&](const char* campo) { return Importacao.FieldByName(QLatin1String(campo)).Value(); };
                const auto s = [&](const char* campo) {
                    return Importacao.FieldByName(QLatin1String(campo)).AsString();
                };
                if (!s("PROBLEMA_IDENTIFICADO").isEmpty()) {
                    ++r.Ignorados;
                } else {
                    // One date and time fills two columns: 01/03/2025 10:00 gives the date to
                    // Venda and the time to Hora. A null value stays null in both.
                    const auto dia = [&](const char* campo) {
                        const Variant d = v(campo);
                        return KyInsertValue(
                            d.isNullOrUnassigned() ? Variant::null() : Variant(d.toDateTime().datePart()), ftDate);
                    };
                    const auto hora = [&](const char* campo) {
                        const Variant d = v(campo);
                        return KyInsertValue(
                            d.isNullOrUnassigned() ? Variant::null() : Variant(d.toDateTime().timePart()), ftTime);
                    };
                    const auto moeda = [&](const char* campo) { return KyInsertValue(v(campo), ftCurrency); };
                    // The same padding as in PassagemExiste, so that the check made in the
                    // preparation and the key written here agree. The series is trimmed first,
                    // since it was already padded when the row was prepared.
                    Escrita e{.Empresa = s("COD_EMPRESA"),
                              .Modelo = PadLeft(s("NUM_MODELO"), 10),
                              .Serie = PadLeft(s("NUM_SERIE").trimmed(), 5),
                              .Bilhete = StrZero(s("NUM_IMPRESO"), 10),
                              .TbSerie = s("TB_SERIE"),
                              .TbNumero = s("TB_NUMERO"),
                              .LinhaArquivo = s("LINHA_ARQUIVO")};
                    passagens.Add({e.Empresa,
                                   e.Modelo,
                                   e.Serie,
                                   e.Bilhete,
                                   dia("DATA_HORA_VENDA"),
                                   hora("DATA_HORA_VENDA"),
                                   dia("DATA_HORA_SERVICO"),
                                   hora("DATA_HORA_SERVICO"),
                                   dia("DATA_HORA_VIAGEM"),
                                   hora("DATA_HORA_VIAGEM"),
                                   s("COD_LINHA"),
                                   s("SENTIDO_IDA"),
                                   s("COD_ORIGEM"),
                                   s("COD_DESTINO"),
                                   s("ASSENTO"),
                                   s("CATEGORIA_ONIBUS"),
                                   moeda("TARIFA"),
                                   moeda("SEGURO"),
                                   moeda("TAXA_EMBARQUE"),
                                   moeda("PEDAGIO"),
                                   moeda("OUTROS"),
                                   s("COD_AGENCIA"),
                                   s("TIPO_BILHETE"),
                                   s("PASSAGEIRO"),
                                   s("DOCUMENTO"),
                                   s("TIPO_DOCUMENTO"),
                                   s("TELEFONE"),
                                   Configuracao.Operador,
                                   s("TIPO"),
                                   s("TIPO_LINHA")},
                                  modeloLinha);
                    // The entry is moved only after Add has used its texts; moving it earlier
                    // would send empty ones.
                    lote.push_back(std::move(e));
                    ++r.Importados;
                    if (qsizetype(lote.size()) >= Lote)
                        gravarLote();
                }
                // Called for skipped rows too, so progress can be measured against all the rows.
                // The abort goes through the same exit as an error.
                if (Passo && !Passo())
                    throw EAbort();
            }
            // Writes the last, incomplete batch. It must stay inside the retried block, so that a
            // deadlock here also restarts from the first row.
            gravarLote();
        });
    } catch (...) {
        // On a refusal the ids gathered so far are still logged, then the same exception goes on
        // to the caller with its type intact.
        registrar();
        throw;
    }
    registrar();
    if (Importacao.BookmarkValid(marca))
        Importacao.GotoBookmark(marca);
    return r;
}

// With nothing imported, the text gives only the number of rows with problems and does not speak
// of success. Otherwise it gives both counts, with thousands grouped.
QString ResumoImportacao(const TResultadoImportacao& Resultado)
{
    if (Resultado.Importados == 0)
        return QStringLiteral("Nenhuma passagem foi importada: %1 registro(s) com problema.")
            .arg(FormatFloat(QStringLiteral("#,##0"), Resultado.Ignorados));
    return QStringLiteral("Operação concluída com sucesso.\r%1 passagem(ns) importada(s); %2 registro(s) com problema"
                          " ignorado(s).")
        .arg(FormatFloat(QStringLiteral("#,##0"), Resultado.Importados),
             FormatFloat(QStringLiteral("#,##0"), Resultado.Ignorados));
}

} // namespace totalbus
