#include "GeracaoRmd.h"

#include "Exception.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "RepeatedText.h"
#include "SqlConnection.h"

#include <QHash>
#include <QSet>

#include <unordered_map>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <utility>

const QString SMsgRmdPassagemDuplicada = QStringLiteral("Passagem duplicada no banco de dados.");

namespace {

const QString kTiposBilhete = QStringLiteral("'01', '02', '03', '07', '11', '12', '13'");

QString Dia(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

void Seguir(const TContinuarRmd& Continuar)
{
    if (Continuar && !Continuar())
        throw EAbort();
}

// The trimmed legacy number read as an integer, 0 when it is not one: its digits added up where
// the cell holds only digits (what a number of the record is), else read as its text.
qint64 NumeroBilhete(const DataSet& ds, const Field& f)
{
    SqlCell c;
    if (ds.fieldCell(f, c) && c.data && c.length > 0 && c.length <= 18) {
        qint64 n = 0;
        std::uint32_t i = 0;
        for (; i < c.length && c.data[i] >= '0' && c.data[i] <= '9'; ++i)
            n = n * 10 + (c.data[i] - '0');
        if (i == c.length)
            return n;
    }
    bool ok = false;
    const qint64 n = f.AsString().toLongLong(&ok);
    return ok ? n : 0;
}

// The cell holds exactly that text (what comparing its text would tell, without making it).
bool CelulaE(const DataSet& ds, const Field& f, std::string_view texto)
{
    SqlCell c;
    if (ds.fieldCell(f, c))
        return c.data && std::string_view(c.data, c.length) == texto;
    return f.AsString() == QLatin1String(texto.data(), qsizetype(texto.size()));
}

// The pairs' numbers already read, in a table of open addressing: one probe or a few a ticket,
// without a node to allocate for each.
class ConjuntoNumeros {
public:
    void reservar(std::size_t n)
    {
        std::size_t tamanho = 16;
        while (tamanho < 2 * n)
            tamanho *= 2;
        m_tabela.assign(tamanho, Vazio);
        m_usados = 0;
    }
    // False when the number was there already.
    bool inserir(std::uint64_t n)
    {
        if (n == Vazio) {
            const bool novo = !m_temVazio;
            m_temVazio = true;
            return novo;
        }
        if (2 * (m_usados + 1) > m_tabela.size())
            crescer();
        const std::size_t mascara = m_tabela.size() - 1;
        for (std::size_t i = espalhar(n) & mascara;; i = (i + 1) & mascara) {
            if (m_tabela[i] == n)
                return false;
            if (m_tabela[i] == Vazio) {
                m_tabela[i] = n;
                ++m_usados;
                return true;
            }
        }
    }

private:
    static constexpr std::uint64_t Vazio = ~std::uint64_t(0);
    static std::size_t espalhar(std::uint64_t n)
    {
        n ^= n >> 33;
        n *= 0xff51afd7ed558ccdULL;
        n ^= n >> 33;
        return std::size_t(n);
    }
    void crescer()
    {
        std::vector<std::uint64_t> antiga = std::exchange(m_tabela, {});
        reservar(std::max<std::size_t>(antiga.size(), 8));
        for (std::uint64_t n : antiga)
            if (n != Vazio)
                inserir(n);
    }
    std::vector<std::uint64_t> m_tabela;
    std::size_t m_usados = 0;
    bool m_temVazio = false;
};

// The tickets in the order of the write step: sale date, kind, line type, pair (by its place in
// text order) and number. The tickets of one day, kind, line type and pair (a group) come from
// the record mostly by number already: the groups are ordered, their tickets taken group by group
// in the order read, and only a group read out of number order is sorted.
std::vector<TRmdPassagem> OrdenarPassagens(std::vector<TRmdPassagem> Passagens, const std::vector<int>& ParDe,
                                           const std::vector<std::uint32_t>& OrdemPar)
{
    struct Grupo {
        std::uint64_t diaTipoLinha;
        std::uint32_t par;
        std::uint32_t inicio = 0, quantos = 0;
    };
    struct ChaveGrupo {
        std::uint64_t diaTipoLinha;
        std::uint32_t par;
        bool operator==(const ChaveGrupo&) const = default;
    };
    struct Espalhar {
        std::size_t operator()(const ChaveGrupo& c) const
        {
            return std::hash<std::uint64_t>()(c.diaTipoLinha * 0x9e3779b97f4a7c15ULL ^ c.par);
        }
    };
    std::vector<Grupo> grupos;
    std::unordered_map<ChaveGrupo, std::uint32_t, Espalhar> numeroGrupo;
    std::vector<std::uint32_t> grupoDe(Passagens.size());
    const std::int64_t primeiroDia = Passagens.empty() ? 0 : Passagens.front().DataVenda.toJulianDay();
    std::uint32_t ultimo = 0;
    for (std::size_t i = 0; i < Passagens.size(); ++i) {
        const TRmdPassagem& p = Passagens[i];
        // A signed value with its sign bit turned compares as unsigned; the day is counted from
        // the first row's, which is the earliest (the rows come by sale date).
        const ChaveGrupo c{(std::uint64_t(p.DataVenda.toJulianDay() - primeiroDia) << 33)
                               | (std::uint64_t(p.TipoPassagem == 2) << 32)
                               | (std::uint32_t(p.TipoLinha) ^ 0x80000000u),
                           OrdemPar[std::size_t(ParDe[i])]};
        if (grupos.empty() || grupos[ultimo].diaTipoLinha != c.diaTipoLinha || grupos[ultimo].par != c.par) {
            const auto [it, novo] = numeroGrupo.try_emplace(c, std::uint32_t(grupos.size()));
            if (novo)
                grupos.push_back({c.diaTipoLinha, c.par});
            ultimo = it->second;
        }
        grupoDe[i] = ultimo;
        ++grupos[ultimo].quantos;
    }
    std::vector<std::uint32_t> ordemGrupos(grupos.size());
    for (std::size_t g = 0; g < grupos.size(); ++g)
        ordemGrupos[g] = std::uint32_t(g);
    std::sort(ordemGrupos.begin(), ordemGrupos.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::tie(grupos[a].diaTipoLinha, grupos[a].par) < std::tie(grupos[b].diaTipoLinha, grupos[b].par);
    });
    std::uint32_t inicio = 0;
    for (std::uint32_t g : ordemGrupos) {
        grupos[g].inicio = inicio;
        inicio += grupos[g].quantos;
    }
    std::vector<std::uint32_t> ordem(Passagens.size());
    {
        std::vector<std::uint32_t> proximo(grupos.size());
        for (std::size_t g = 0; g < grupos.size(); ++g)
            proximo[g] = grupos[g].inicio;
        for (std::size_t i = 0; i < Passagens.size(); ++i)
            ordem[proximo[grupoDe[i]]++] = std::uint32_t(i);
    }
    const auto numero = [&](std::uint32_t a, std::uint32_t b) { return Passagens[a].Numero < Passagens[b].Numero; };
    for (const Grupo& g : grupos) {
        const auto de = ordem.begin() + g.inicio, ate = de + g.quantos;
        if (!std::is_sorted(de, ate, numero))
            std::sort(de, ate, numero);
    }
    std::vector<TRmdPassagem> ordenadas;
    ordenadas.reserve(Passagens.size());
    for (std::uint32_t i : ordem)
        ordenadas.push_back(std::move(Passagens[i]));
    return ordenadas;
}

} // namespace

QString NumeroRmd(qint64 Numero)
{
    return QString::number(Numero).rightJustified(10, QLatin1Char('0')).right(10);
}

std::vector<TRmdFaixa> MontarFaixasRmd(std::span<const TRmdPassagem> Passagens)
{
    std::vector<TRmdFaixa> faixas;
    for (const TRmdPassagem& p : Passagens) {
        TRmdFaixa* f = faixas.empty() ? nullptr : &faixas.back();
        if (!f || f->TipoLinha != p.TipoLinha || f->Modelo != p.Modelo || f->Serie != p.Serie
            || p.Numero != f->Final + 1) {
            faixas.push_back({p.TipoLinha, p.Modelo, p.Serie, p.Numero, p.Numero, {}, {}});
            f = &faixas.back();
        }
        f->Final = p.Numero;
        if (p.Cancelada)
            f->Canceladas.push_back(p.Numero);
        else
            f->ValorContabil += p.ValorContabil;
    }
    return faixas;
}

std::vector<TRmdPassagem> ColetarPassagensRmd(SqlConnection& Conexao, const TGerarRmd& Opcoes,
                                              const TContinuarRmd& Continuar)
{
    // A month of an agency's tickets is tens of thousands of rows: the period's values go written
    // into the statement as the connection's literals, so that it is sent as text and its rows
    // come without the prepared statement's conversion of every cell.
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral("SELECT p.Venda, p.TipLin, p.TipoBilh, TRIM(p.Modelo) AS Modelo, TRIM(p.Serie) AS Serie,"
                       " TRIM(p.Bilhete) AS Bilhete, p.SitBilh, p.Viagem IS NULL AS EmAberto,"
                       " COALESCE(p.Tarifa, 0) + COALESCE(p.Seguro, 0) + COALESCE(p.ExcBag, 0) AS Valor,"
                       " p.CodOrig, p.CodDes FROM RoDaz.MVDQA50 p"
                       " WHERE p.CodAgExt = %2 AND p.Venda BETWEEN %3 AND %4 AND p.Codigo = %5"
                       " AND p.TipoBilh IN (%1) ORDER BY p.Venda, p.Id")
            .arg(kTiposBilhete, Conexao.QuotedString(Opcoes.Agencia), Conexao.QuotedString(Dia(Opcoes.DataInicial)),
                 Conexao.QuotedString(Dia(Opcoes.DataFinal)), Conexao.QuotedString(Opcoes.Empresa)));
    const DataSet& ds = *q;
    Field& venda = q->FieldByName(QStringLiteral("Venda"));
    Field& tipLin = q->FieldByName(QStringLiteral("TipLin"));
    Field& tipoBilh = q->FieldByName(QStringLiteral("TipoBilh"));
    Field& modelo = q->FieldByName(QStringLiteral("Modelo"));
    Field& serie = q->FieldByName(QStringLiteral("Serie"));
    Field& bilhete = q->FieldByName(QStringLiteral("Bilhete"));
    Field& sitBilh = q->FieldByName(QStringLiteral("SitBilh"));
    Field& emAberto = q->FieldByName(QStringLiteral("EmAberto"));
    Field& valor = q->FieldByName(QStringLiteral("Valor"));
    Field& codOrig = q->FieldByName(QStringLiteral("CodOrig"));
    Field& codDes = q->FieldByName(QStringLiteral("CodDes"));

    // A state ticket inside one locality counts as municipal; each section's locality is read once
    // (an unknown section's is empty).
    QHash<QString, QString> localidades;
    const auto localidade = [&](const QString& Codigo) -> QString {
        auto it = localidades.constFind(Codigo);
        if (it == localidades.constEnd())
            it = localidades.insert(Codigo, KyScalar(Conexao,
                                                     QStringLiteral("SELECT COALESCE(l.Nome, '') FROM Seccionamento s"
                                                                    " LEFT JOIN Localidade l ON l.Id = s.Localidade_Id"
                                                                    " WHERE s.Codigo = :Codigo"),
                                                     {{"Codigo", Codigo}})
                                                .toString());
        return *it;
    };
    // A period's tickets come by day, and share their line type, model, series and value in long
    // runs: each of those columns is worked out again only where its bytes change.
    RepeatedCell<QDate> dataVenda;
    RepeatedCell<int> tipoLinha;
    RepeatedCell<Currency> valorContabil;
    RepeatedCell<QString> textoModelo, textoSerie, localidadeOrigem, localidadeDestino;
    // Each model and series pair is numbered once: the duplicate test and the ordering then
    // compare numbers, and the tickets of a pair share its texts.
    struct Par {
        QString Modelo, Serie;
    };
    std::vector<Par> pares;
    QHash<QString, int> numeroPar;
    int ultimoPar = -1;
    ConjuntoNumeros vistas;
    std::vector<int> parDe;

    std::vector<TRmdPassagem> passagens;
    passagens.reserve(std::size_t(std::max(q->RecordCount(), 0)));
    parDe.reserve(passagens.capacity());
    vistas.reservar(passagens.capacity());
    for (q->First(); !q->Eof(); q->Next()) {
        Seguir(Continuar);
        if (!Opcoes.EmAberto && emAberto.AsInteger() != 0)
            continue;
        TRmdPassagem p;
        p.DataVenda = dataVenda.read(ds, venda, [](const Field& f) { return f.AsDateTime().toQDate(); });
        p.TipoLinha = tipoLinha.read(ds, tipLin, [](const Field& f) {
            bool ok = false;
            const int t = f.AsString().trimmed().toInt(&ok);
            return ok ? t : 1;
        });
        if (p.TipoLinha == 2 && localidadeOrigem.read(ds, codOrig, [&](const Field& f) {
                return localidade(f.AsString());
            }) == localidadeDestino.read(ds, codDes, [&](const Field& f) { return localidade(f.AsString()); }))
            p.TipoLinha = 1;
        p.TipoPassagem = CelulaE(ds, tipoBilh, "02") ? 2 : 1;
        const QString& m = textoModelo.read(ds, modelo, [](const Field& f) { return f.AsString(); });
        const QString& s = textoSerie.read(ds, serie, [](const Field& f) { return f.AsString(); });
        if (ultimoPar < 0 || pares[std::size_t(ultimoPar)].Modelo != m || pares[std::size_t(ultimoPar)].Serie != s) {
            const QString chave = m + QChar(0x1f) + s;
            auto it = numeroPar.constFind(chave);
            if (it == numeroPar.constEnd()) {
                it = numeroPar.insert(chave, int(pares.size()));
                pares.push_back({m, s});
            }
            ultimoPar = *it;
        }
        p.Modelo = pares[std::size_t(ultimoPar)].Modelo;
        p.Serie = pares[std::size_t(ultimoPar)].Serie;
        p.Numero = NumeroBilhete(ds, bilhete);
        p.ValorContabil = valorContabil.read(ds, valor, [](const Field& f) { return f.AsCurrency(); });
        p.Cancelada = CelulaE(ds, sitBilh, "C");
        // A legacy number has 10 digits: the pair's number above them.
        if (!vistas.inserir((quint64(ultimoPar) << 40) | (quint64(p.Numero) & ((quint64(1) << 40) - 1))))
            RaiseError(SMsgRmdPassagemDuplicada
                       + QStringLiteral("\nEmpresa: %1\nModelo: %2\nSérie: %3\nNúmero: %4")
                             .arg(Opcoes.Empresa, p.Modelo, p.Serie)
                             .arg(p.Numero));
        passagens.push_back(std::move(p));
        parDe.push_back(ultimoPar);
    }
    // The pairs' places in text order, so that the tickets sort by model and series as texts.
    std::vector<std::uint32_t> ordemPar(pares.size());
    {
        std::vector<int> idx(pares.size());
        for (std::size_t i = 0; i < idx.size(); ++i)
            idx[i] = int(i);
        std::sort(idx.begin(), idx.end(), [&](int a, int b) {
            return std::tie(pares[std::size_t(a)].Modelo, pares[std::size_t(a)].Serie)
                   < std::tie(pares[std::size_t(b)].Modelo, pares[std::size_t(b)].Serie);
        });
        for (std::size_t i = 0; i < idx.size(); ++i)
            ordemPar[std::size_t(idx[i])] = std::uint32_t(i);
    }
    return OrdenarPassagens(std::move(passagens), parDe, ordemPar);
}

TResultadoGeracaoRmd GerarRmd(SqlConnection& Conexao, const TGerarRmd& Opcoes, const TContinuarRmd& Continuar,
                              const std::function<void()>& Gravando)
{
    TResultadoGeracaoRmd r;
    int aliquota = 0; // the state's rate made whole; 0 without a rate row
    {
        auto q =
            KyOpenQuery(Conexao,
                        QStringLiteral("SELECT (SELECT e.Pessoa_Id FROM PessoaEmpresa e WHERE e.Codigo = :Empresa)"
                                       " AS Empresa_Id, (SELECT s.Id FROM Seccionamento s WHERE s.Codigo = :Agencia)"
                                       " AS Agencia_Id, (SELECT ROUND(UF.ICMSSaida) FROM Seccionamento s"
                                       " JOIN Localidade l ON l.Id = s.Localidade_Id JOIN UF ON UF.Id = l.UF_Id"
                                       " WHERE s.Codigo = :Agencia) AS Aliquota"),
                        {{"Empresa", Opcoes.Empresa}, {"Agencia", Opcoes.Agencia}});
        if (q->FieldByName(QStringLiteral("Empresa_Id")).IsNull())
            RaiseErrorFmt(QStringLiteral("Empresa não cadastrada ou indisponível: %s"), {Opcoes.Empresa});
        if (q->FieldByName(QStringLiteral("Agencia_Id")).IsNull())
            RaiseErrorFmt(QStringLiteral("Agência não cadastrada ou indisponível: %s"), {Opcoes.Agencia});
        r.Empresa_Id = q->FieldByName(QStringLiteral("Empresa_Id")).AsInteger();
        r.Agencia_Id = q->FieldByName(QStringLiteral("Agencia_Id")).AsInteger();
        aliquota = q->FieldByName(QStringLiteral("Aliquota")).AsInteger();
    }
    const Currency percentual = Opcoes.PercBaseICMS.rounded(2);

    const std::vector<TRmdPassagem> passagens = ColetarPassagensRmd(Conexao, Opcoes, Continuar);
    if (Gravando)
        Gravando();

    KyRetryOnDeadlock(Conexao, [&] {
        r.RmdsCriados = r.Itens = r.Canceladas = 0;
        // The days and kinds that have their RMD, locked with the gaps between them: a second
        // workstation generating the same days waits here, or loses a deadlock and starts over.
        QSet<QString> existentes;
        {
            auto q =
                KyOpenQuery(Conexao,
                            QStringLiteral("SELECT DataVenda, TipoPassagem + 0 AS Tipo FROM RMD"
                                           " WHERE Pessoa_Id_Empresa = :Empresa AND Seccionamento_Id_Agencia = :Agencia"
                                           " AND DataVenda BETWEEN :Inicio AND :Fim FOR UPDATE"),
                            {{"Empresa", r.Empresa_Id},
                             {"Agencia", r.Agencia_Id},
                             {"Inicio", Dia(Opcoes.DataInicial)},
                             {"Fim", Dia(Opcoes.DataFinal)}});
            for (q->First(); !q->Eof(); q->Next())
                existentes.insert(Dia(q->FieldByName(QStringLiteral("DataVenda")).AsDateTime().toQDate())
                                  + q->FieldByName(QStringLiteral("Tipo")).AsString());
        }

        // Tens of thousands of rows of no secret: sent as literals, which the server takes faster.
        KyMultiInsert itens(Conexao,
                            QStringLiteral("INSERT INTO RMDItem (RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial,"
                                           " NumeroFinal, ValorContabil, PercBaseICMS, AliquotaICMS)"),
                            {}, {.literals = true});
        // The cancelled numbers wait for their item's id, found again by its RMD, model, series and
        // first number (unique: a generation never reads one number twice).
        QHash<QString, std::vector<qint64>> canceladas;
        QList<Variant> novos;
        auto inicio = passagens.begin();
        while (inicio != passagens.end()) {
            Seguir(Continuar);
            auto fim = std::find_if(inicio, passagens.end(), [&](const TRmdPassagem& p) {
                return p.DataVenda != inicio->DataVenda || p.TipoPassagem != inicio->TipoPassagem;
            });
            const std::span<const TRmdPassagem> grupo(&*inicio, std::size_t(fim - inicio));
            const QDate dia = inicio->DataVenda;
            const int tipo = inicio->TipoPassagem;
            inicio = fim;
            if (existentes.contains(Dia(dia) + QString::number(tipo)))
                continue;
            try {
                KyExecSQL(
                    Conexao,
                    QStringLiteral("INSERT INTO RMD (Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda,"
                                   " TipoPassagem) VALUES (:Empresa, :Agencia, :Numero, :Dia, :Tipo)"),
                    {{"Empresa", r.Empresa_Id},
                     {"Agencia", r.Agencia_Id},
                     {"Numero", dia.toString(QStringLiteral("yyMMdd"))},
                     {"Dia", Dia(dia)},
                     {"Tipo", tipo}});
            } catch (const ESqlError& e) {
                if (e.ErrorCode() != ErrorDuplicateKey)
                    throw;
                continue;
            }
            const int rmd = int(Conexao.LastInsertId());
            novos << Variant(rmd);
            ++r.RmdsCriados;
            for (const TRmdFaixa& f : MontarFaixasRmd(grupo)) {
                const bool municipal = f.TipoLinha == 1;
                itens.Add({rmd, f.TipoLinha, f.Modelo, f.Serie, NumeroRmd(f.Inicial), NumeroRmd(f.Final),
                           f.ValorContabil, municipal ? Currency() : percentual, municipal ? 0 : aliquota});
                ++r.Itens;
                if (!f.Canceladas.empty())
                    canceladas.insert(QString::number(rmd) + QChar(0x1f) + f.Modelo + QChar(0x1f) + f.Serie
                                          + QChar(0x1f) + NumeroRmd(f.Inicial),
                                      f.Canceladas);
            }
        }
        itens.Send();
        if (canceladas.isEmpty())
            return;
        SqlBinds binds;
        auto q =
            KyOpenQuery(Conexao,
                        QStringLiteral("SELECT Id, RMD_Id, Modelo, Serie, NumeroInicial FROM RMDItem WHERE RMD_Id IN (")
                            + KyBindList("Rmd", novos, binds) + QStringLiteral(")"),
                        binds);
        KyMultiInsert linhas(Conexao, QStringLiteral("INSERT INTO RMDCancel (RMDItem_Id, Numero)"), {},
                             {.literals = true});
        for (q->First(); !q->Eof(); q->Next()) {
            const auto c = canceladas.constFind(q->FieldByName(QStringLiteral("RMD_Id")).AsString() + QChar(0x1f)
                                                + q->FieldByName(QStringLiteral("Modelo")).AsString() + QChar(0x1f)
                                                + q->FieldByName(QStringLiteral("Serie")).AsString() + QChar(0x1f)
                                                + q->FieldByName(QStringLiteral("NumeroInicial")).AsString());
            if (c == canceladas.constEnd())
                continue;
            const int item = q->FieldByName(QStringLiteral("Id")).AsInteger();
            for (qint64 n : *c) {
                linhas.Add({item, NumeroRmd(n)});
                ++r.Canceladas;
            }
        }
        linhas.Send();
    });
    return r;
}

QString FiltroGeracaoRmd(SqlConnection& Conexao, const TGerarRmd& Opcoes)
{
    return QStringLiteral("Empresa.Codigo = %1 AND Agencia.Codigo = %2 AND RMD.DataVenda BETWEEN %3 AND %4")
        .arg(Conexao.QuotedString(Opcoes.Empresa), Conexao.QuotedString(Opcoes.Agencia),
             Conexao.QuotedString(Dia(Opcoes.DataInicial)), Conexao.QuotedString(Dia(Opcoes.DataFinal)));
}
