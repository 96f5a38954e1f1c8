/*
 * Loads the postal base into the database in fifteen fixed steps, one per kind of file.
 * ProcessarImportacaoDNE opens a transaction and stages the listed files in memory, then TCargaDNE
 * reads the ticked files line by line and writes them with prepared statements. Lines name
 * localities, districts and streets by the base's number; a step looks that number up in CodigoDNE
 * and, where it has a fallback, asks the staged sets for the name behind it and searches by name.
 * Later steps use rows written by earlier ones, so the order in Executar matters. When a line's
 * owner is not found, the step skips the line or stops the whole load, depending on the kind.
 */
#include "DneCarga.h"

#include "Exception.h"
#include "KyQuery.h"
#include "SqlTransaction.h"

#include <QSet>

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace {

// Counted in read attempts over all the files of one kind, so Verificar runs at the 50th, 100th,
// 150th attempt and so on.
constexpr int LinhasPorVerificacao = 50;

using TId = std::optional<std::int64_t>;

// Formato is UTF-8 text whose "%1" takes Valor. Nothing in the steps catches the exception, so it
// ends the load before ProcessarImportacaoDNE reaches its commit.
[[noreturn]] void pararCom(const char* Formato, const QString& Valor)
{
    throw Exception(QString::fromUtf8(Formato).arg(Valor));
}

// Raised when a one-letter code of the line is empty or is not one of the letters the step knows.
[[noreturn]] void campoEmBranco(const char* Campo)
{
    throw Exception(QStringLiteral("O campo '%1' não pode ficar em branco.").arg(QString::fromLatin1(Campo)));
}

// A text value for a statement: empty text goes as null, as every write of the load does except
// the few that pass the field as read.
Variant texto(const QString& S)
{
    // Meant for values being written. Searches by name bind the field itself, because in SQL a
    // comparison with null matches no row.
    return S.isEmpty() ? Variant::null() : Variant(S);
}

// A number of the base: null when empty; text the staging let through goes as it is read, for the
// server to convert.
Variant numero(const QString& S)
{
    // In a lookup the null makes "CodigoDNE = NULL", which matches no row, so an empty number
    // simply finds nothing and the caller goes on to its fallback or its not-found case.
    if (S.isEmpty())
        return Variant::null();
    bool ok = false;
    const qlonglong n = S.toLongLong(&ok);
    // "01310100" goes as the integer 1310100, without its leading zero; "12A" does not convert and
    // goes as the text "12A".
    return ok ? Variant(n) : Variant(S);
}

// The key of the staged index. It parses as numero does, so "0042" and "42" both give 42, but
// empty or non-numeric text gives nothing instead of passing through.
std::optional<std::int64_t> numeroDNE(const QString& S)
{
    bool ok = false;
    const qlonglong n = S.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(n) : std::nullopt;
}

// A statement prepared once and run for every line with new values.
class TComando {
public:
    // Sql is copied into a QString here, so the pointer has to last only for this call;
    // ImportarUsuarioCEP relies on that when it passes a temporary buffer.
    TComando(SqlConnection& Conexao, const char* Sql) : m_q(KyReadQuery(Conexao, QString::fromUtf8(Sql))) {}

    // The ids of the first row, column by column (none when there is no row).
    std::vector<TId> Ids(const SqlBinds& Valores)
    {
        m_q->bind(Valores);
        const std::unique_ptr<SqlResult> r = m_q->Fetch();
        // One entry per column, all empty at first. A result without rows still gives that many
        // empty ids, so a caller can index them; the steps use this to fetch up to six ids with
        // one query of subqueries.
        std::vector<TId> ids(r ? std::size_t(r->columnCount()) : 0);
        if (!r || r->rowCount() == 0)
            return ids;
        // Only row 0 is read. A null column leaves its entry empty, which is how a subquery that
        // found nothing reaches the caller.
        for (int c = 0; c < r->columnCount(); ++c) {
            const Variant v = r->value(0, c);
            if (!v.isNull())
                ids[std::size_t(c)] = v.toInt64();
        }
        return ids;
    }
    TId Id(const SqlBinds& Valores)
    {
        // Covers both forms of "not found": a vector with no entries and a first entry without a
        // value.
        const std::vector<TId> ids = Ids(Valores);
        return ids.empty() ? TId() : ids.front();
    }
    // The queries passed here select Id, so a row found means a non-null first column.
    bool Existe(const SqlBinds& Valores) { return Id(Valores).has_value(); }
    std::int64_t Executar(const SqlBinds& Valores)
    {
        m_q->bind(Valores);
        m_q->ExecSQL();
        return m_q->RowsAffected();
    }
    // Returns the id of the new row, read from the same query right after it ran, so that the step
    // can refer to the row while still on the same line.
    std::int64_t Inserir(const SqlBinds& Valores)
    {
        m_q->bind(Valores);
        m_q->ExecSQL();
        return std::int64_t(m_q->LastInsertId());
    }

private:
    std::unique_ptr<TKyZReadOnlyQuery> m_q;
};

// What a staged record says of a number of the base: the name, the state and the base's number
// of the locality it belongs to.
struct TEncenado {
    QString Nome;
    QString UF;
    // Empty when the index was given no locality field, as for the localities themselves, or when
    // the record's field is null.
    std::optional<std::int64_t> Localidade;
};

// The in-memory index of a staging set on CodigoDNE, built when first consulted.
class TIndiceDNE {
public:
    // A null field name means the set has no such field and the entry keeps it empty. The set is
    // held by reference and has to outlive the index; the names are kept as pointers, so they
    // should be literals.
    TIndiceDNE(const ClientDataSet& Conjunto, const char* CampoUF, const char* CampoLocalidade)
        : m_conjunto(Conjunto), m_campoUF(CampoUF), m_campoLocalidade(CampoLocalidade)
    {
    }
    // Null when the text is no number or the number was not staged. The pointer leads into the
    // map, which is not changed once built, so it stays valid as long as the index does.
    const TEncenado* Buscar(const QString& Numero)
    {
        if (!m_construido)
            construir();
        const auto n = numeroDNE(Numero);
        if (!n)
            return nullptr;
        const auto it = m_registros.find(*n);
        return it == m_registros.end() ? nullptr : &it->second;
    }

private:
    void construir()
    {
        auto& ds = const_cast<ClientDataSet&>(m_conjunto);
        // Marked before the work starts, so a set that is not active is examined once and then
        // answers each search with nothing.
        m_construido = true;
        if (!ds.Active())
            return;
        // The fields are looked up by name once, outside the loop; each one then gives the value
        // of the record the loop stands on. The walk moves the set's current record and leaves it
        // at the end.
        const Field& codigo = ds.FieldByName(QStringLiteral("CodigoDNE"));
        const Field& nome = ds.FieldByName(QStringLiteral("Nome"));
        const Field* uf = m_campoUF ? &ds.FieldByName(QString::fromLatin1(m_campoUF)) : nullptr;
        const Field* localidade = m_campoLocalidade ? &ds.FieldByName(QString::fromLatin1(m_campoLocalidade)) : nullptr;
        m_registros.reserve(std::size_t(ds.RecordCount()));
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // A record without a number could not be found through this index, so it is left out.
            if (codigo.IsNull())
                continue;
            TEncenado e{nome.AsString(), uf ? uf->AsString() : QString(), std::nullopt};
            if (localidade && !localidade->IsNull())
                e.Localidade = localidade->AsInt64();
            // The first record of a number wins, as a search on the set finds it.
            m_registros.emplace(codigo.AsInt64(), std::move(e));
        }
    }

    const ClientDataSet& m_conjunto;
    const char* m_campoUF;
    const char* m_campoLocalidade;
    bool m_construido = false;
    std::unordered_map<std::int64_t, TEncenado> m_registros;
};

// ProximoCampo has already upper-cased the field, so capitals are enough. Other letters, and the
// null QChar passed for an empty field, give nullptr, on which the caller stops the load. The
// words are UTF-8 and have to be read with fromUtf8.
const char* palavraTipoLocalidade(QChar Letra)
{
    switch (Letra.unicode()) {
    case 'D': return "Distrito";
    case 'M': return "Município";
    case 'P': return "Povoado";
    case 'R': return "Região administrativa";
    default: return nullptr;
    }
}

// Works like palavraTipoLocalidade but with its own meanings: "D" is a side here and a district
// there, "P" is even numbers here and a village there, so the two tables cannot be merged.
const char* palavraLado(QChar Letra)
{
    switch (Letra.unicode()) {
    case 'A': return "Ambos";
    case 'D': return "Direito";
    case 'E': return "Esquerdo";
    case 'I': return "Ímpar";
    case 'P': return "Par";
    default: return nullptr;
    }
}

// 1 for "S", 0 for "N", nothing otherwise.
std::optional<int> simNao(const QString& S)
{
    // Looks at the first letter alone, so "SIM" counts as "S". Empty text becomes a null QChar and
    // falls through to nothing, which the callers report as a blank field.
    const QChar c = S.isEmpty() ? QChar() : S.at(0);
    if (c == QLatin1Char('S'))
        return 1;
    if (c == QLatin1Char('N'))
        return 0;
    return std::nullopt;
}

using TCampos = std::vector<QString>;

// The state of a single run. The list, the options and the progress callbacks are held by
// reference and have to outlive the object. Use a new object for each load: the indexes are built
// once from the sets given and the line counts are not reset.
class TCargaDNE {
public:
    TCargaDNE(SqlConnection& Conexao, const std::vector<TArquivoDNE>& Lista, const TConjuntosDNE& Conjuntos,
              const TOpcoesCargaDNE& Opcoes, const TProgressoImportacaoDNE& Progresso)
        : c(Conexao), m_lista(Lista), m_opcoes(Opcoes), m_progresso(Progresso),
          m_localidades(Conjuntos[TTipoDNE::Log_Localidade], "UF_Sigla", nullptr),
          m_bairros(Conjuntos[TTipoDNE::Log_Bairro], "Uf_Sg", "Localidade_DNE"),
          m_logradouros(Conjuntos[TTipoDNE::Log_Logradouro], "Uf_Sg", "Localidade_DNE"),
          m_grandesUsuarios(Conjuntos[TTipoDNE::Log_Grande_Usuario], "Uf_Sg", "Localidade_DNE"),
          m_unidades(Conjuntos[TTipoDNE::Log_Unid_oper], "Uf_Sg", "Localidade_DNE")
    {
    }

    // Localities come before their names, ranges and districts; districts before streets; streets
    // before their names, their sections and the users and units that point to them; boxes and
    // units before their ranges. A kind with no ticked file is passed over, and later steps then
    // find whatever rows the database already holds.
    TResultadoImportacaoDNE Executar()
    {
        ImportarFaixaUF();
        ImportarLocalidade();
        ImportarLocalidadeNome();
        ImportarLocalidadeFaixaCep();
        ImportarBairro();
        ImportarBairroNome();
        ImportarBairroFaixaCep();
        ImportarLogradouro();
        ImportarLogradouroNome();
        ImportarLogradouroSeccao();
        ImportarCaixaPostalComunitaria();
        ImportarCaixaPostalComunitariaFaixa();
        ImportarGrandeUsuario();
        ImportarUnidadeOperacional();
        ImportarCaixaPostalFaixa();
        return m_resultado;
    }

private:
    // Runs Linha for every line of the ticked files of the kind, in path order, with its first
    // Campos fields. Inicio runs once, before the first file, when the kind has a ticked file:
    // what it clears is refilled from all the files of the kind, not only from the last.
    void percorrer(TTipoDNE Tipo, int Campos, const std::function<void()>& Inicio,
                   const std::function<void(const TCampos&)>& Linha)
    {
        // Passo runs from 1 to 15 and is used unshifted as the index into LinhasPorPasso.
        const int passo = DefinicaoDNE(Tipo).Passo;
        const QStringList arquivos = ArquivosDoTipo(m_lista, Tipo, true);
        // Leaving before Inicio matters: a kind without a ticked file must not have its rows
        // cleared, since nothing would refill them.
        if (arquivos.isEmpty())
            return;
        if (Inicio)
            Inicio();
        std::int64_t contador = 0;
        // One buffer serves all the lines, so Linha has to copy any field it wants to keep after
        // it returns, as ImportarLocalidade does for its pairs.
        TCampos campos(static_cast<std::size_t>(Campos));
        for (const QString& arquivo : arquivos) {
            if (m_progresso.Mensagem)
                m_progresso.Mensagem(TextoProcessandoArquivoDNE(arquivo));
            // The length limit comes from the kind's staging definition, so a field made wider
            // there also lets longer lines through here.
            TLeitorArquivoDNE leitor(arquivo, m_opcoes.Codificacao, TamanhoMaximoLinhaDNE(DefinicaoDNE(Tipo)));
            QStringView linha;
            for (;;) {
                // The counter goes up before the read, so the attempt that meets the end of a file
                // counts too, and it carries on from one file to the next.
                if (++contador % LinhasPorVerificacao == 0 && m_progresso.Verificar)
                    m_progresso.Verificar();
                if (!leitor.LerLinha(linha))
                    break;
                // A short line leaves its last fields empty, because ProximoCampo gives empty text
                // once the view is used up: "12@SP" read for three fields gives "12", "SP" and "".
                // Fields beyond Campos are not read.
                for (QString& campo : campos)
                    campo = ProximoCampo(linha);
                Linha(campos);
                // Counts the lines handled, including those that Linha left with an early return
                // for want of an owner. A line that raises is not counted.
                ++m_resultado.LinhasPorPasso[std::size_t(passo)];
            }
        }
    }

    // ---- Finding by staged name ----

    // The locality of the base's number: by CodigoDNE, else the staged name in the staged state.
    TId localidadePorNumero(const QString& Numero)
    {
        if (const TId id = m_localidadePorDNE.Id({{"CodigoDNE", numero(Numero)}}))
            return id;
        // There is no line here to take a state from, so the empty text leaves the staged state to
        // decide alone.
        return localidadePorNomeEncenado(Numero, QString());
    }
    // The staged name of the locality's number, looked up in the staged state (or in UF when the
    // set gives none).
    TId localidadePorNomeEncenado(const QString& Numero, const QString& UF)
    {
        const TEncenado* e = m_localidades.Buscar(Numero);
        if (!e)
            return std::nullopt;
        // The staged state wins over UF: with "SP" staged and "RJ" passed, the search is made in
        // SP.
        return m_localidadePorNomeUF.Id({{"Nome", e->Nome}, {"Sigla", e->UF.isEmpty() ? UF : e->UF}});
    }
    // A district of that locality by the staged name of the district's number.
    TId bairroPorNomeEncenado(const QString& Numero, std::int64_t Localidade)
    {
        const TEncenado* e = m_bairros.Buscar(Numero);
        if (!e)
            return std::nullopt;
        // The name alone would not do, since different localities can have districts of the same
        // name. Localidade is the database's id, not the base's number.
        return m_bairroPorNome.Id({{"Nome", e->Nome}, {"Localidade_Id", Localidade}});
    }
    // A street of that locality by the staged name of the street's number.
    TId logradouroPorNomeEncenado(const QString& Numero, std::int64_t Localidade)
    {
        const TEncenado* e = m_logradouros.Buscar(Numero);
        if (!e)
            return std::nullopt;
        // Several rows of the locality may carry this street name; the statement takes the one
        // with the lowest id.
        return m_logradouroPorNome.Id({{"Nome", e->Nome}, {"Localidade_Id", Localidade}});
    }
    // The locality a staged record names by the base's number.
    TId localidadeDoEncenado(const TEncenado& E)
    {
        // The number is turned back into text so that it takes the same path as a number read from
        // a line: first CodigoDNE, then the staged name.
        return E.Localidade ? localidadePorNumero(QString::number(*E.Localidade)) : std::nullopt;
    }

    // ---- The steps ----

    void ImportarFaixaUF()
    {
        TComando uf(c, "SELECT Id FROM UF WHERE Sigla = :Sigla ORDER BY Id LIMIT 1");
        TComando inserir(c, "INSERT INTO UFCEP (UF_Id, CEPInicial, CEPFinal) VALUES (:UF_Id, :CEPInicial, :CEPFinal)");
        // The ticked files replace the whole of UFCEP. A state missing from UF stops the load,
        // while the range steps for localities and districts skip a line whose owner they do not
        // find.
        percorrer(
            TTipoDNE::Log_Faixa_UF, 3, [&] { KyExecSQL(c, QStringLiteral("DELETE FROM UFCEP")); },
            [&](const TCampos& f) {
                const TId id = uf.Id({{"Sigla", f[0]}});
                if (!id)
                    pararCom("Unidade federativa não cadastrada ou indisponível: %1", f[0]);
                inserir.Executar({{"UF_Id", *id}, {"CEPInicial", numero(f[1])}, {"CEPFinal", numero(f[2])}});
            });
    }

    void ImportarLocalidade()
    {
        // Fetches the locality and the state together. The state must belong, through its region,
        // to the country named BRASIL, so an equal abbreviation under another country is not
        // taken. A subquery used as a value may find one row at most, so CodigoDNE must not repeat
        // in Localidade.
        TComando buscar(
            c, "SELECT (SELECT Id FROM Localidade WHERE CodigoDNE = :CodigoDNE) AS Localidade_Id, "
               "(SELECT UF.Id FROM UF JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id "
               "JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id WHERE UF.Sigla = :Sigla AND Pais.Nome = 'BRASIL') AS UF_Id");
        TComando atualizar(c,
                           "UPDATE Localidade SET Nome = :Nome, TipoLocalidade = :TipoLocalidade, TipoCep = :TipoCep, "
                           "UF_Id = :UF_Id, Localidade_Id_Subordinacao = NULL WHERE CodigoDNE = :CodigoDNE");
        TComando inserir(c, "INSERT INTO Localidade (Nome, TipoLocalidade, FusoHorario, TipoCep, CodigoDNE, "
                            "Localidade_Id_Subordinacao, UF_Id) VALUES (:Nome, :TipoLocalidade, 0, :TipoCep, "
                            ":CodigoDNE, NULL, :UF_Id)");
        TComando temCep(c, "SELECT Id FROM LocalidadeCEP WHERE Localidade_Id = :Localidade_Id LIMIT 1");
        // Keyed on the locality, so it sets the CEP of whatever rows the locality has in
        // LocalidadeCEP.
        TComando atualizarCep(c, "UPDATE LocalidadeCEP SET CEP = :CEP WHERE Localidade_Id = :Localidade_Id");
        TComando inserirCep(c, "INSERT INTO LocalidadeCEP (Localidade_Id, CEP) VALUES (:Localidade_Id, :CEP)");
        // Pairs of a locality's number and its superior's number, kept until all the files of the
        // kind are read: a line may name a superior that appears further down and has no row yet.
        std::vector<std::pair<QString, QString>> subordinacoes;
        percorrer(TTipoDNE::Log_Localidade, 7, {}, [&](const TCampos& f) {
            if (!f[6].isEmpty())
                subordinacoes.emplace_back(f[0], f[6]);
            // Fields by position: 0 number, 1 state, 2 name, 3 CEP, 4 TipoCep, 5 letter of the
            // type, 6 number of the superior locality.
            const std::vector<TId> ids = buscar.Ids({{"CodigoDNE", numero(f[0])}, {"Sigla", f[1]}});
            TId localidade = ids[0];
            const bool porNumero = localidade.has_value();
            // A locality whose number is unknown may still be registered under its name in the
            // same state; finding it avoids a second row for the same place.
            if (!porNumero)
                localidade = m_localidadePorNomeUF.Id({{"Nome", f[2]}, {"Sigla", f[1]}});
            const TId uf = ids[1];
            if (!uf)
                pararCom("Unidade federativa não cadastrada ou indisponível: %1", f[1]);
            const char* tipo = palavraTipoLocalidade(f[5].isEmpty() ? QChar() : f[5].at(0));
            if (!tipo)
                campoEmBranco("TipoLocalidade");
            // Three outcomes: found by number, the row is updated; found by name alone, its own
            // columns are left as they are; not found, it is inserted. In all three, localidade
            // then holds an id for the CEP below.
            if (porNumero) {
                // The update passes the fields as read, empty text included.
                atualizar.Executar({{"Nome", f[2]},
                                    {"TipoLocalidade", QString::fromUtf8(tipo)},
                                    {"TipoCep", numero(f[4])},
                                    {"UF_Id", *uf},
                                    {"CodigoDNE", numero(f[0])}});
            } else if (!localidade) {
                localidade = inserir.Inserir({{"Nome", texto(f[2])},
                                              {"TipoLocalidade", QString::fromUtf8(tipo)},
                                              {"TipoCep", numero(f[4])},
                                              {"CodigoDNE", numero(f[0])},
                                              {"UF_Id", *uf}});
            }
            // An empty CEP leaves any LocalidadeCEP row untouched. Otherwise the row is updated or
            // created, depending on whether the locality has one.
            if (!f[3].isEmpty()) {
                if (temCep.Existe({{"Localidade_Id", *localidade}}))
                    atualizarCep.Executar({{"CEP", numero(f[3])}, {"Localidade_Id", *localidade}});
                else
                    inserirCep.Executar({{"Localidade_Id", *localidade}, {"CEP", numero(f[3])}});
            }
        });
        // Without pairs there is nothing to link. Rows updated by number have already lost their
        // old superior in the UPDATE above.
        if (subordinacoes.empty())
            return;
        // Clears the link in the whole table, including localities the files do not list, before
        // the pairs set it again.
        KyExecSQL(c, QStringLiteral("UPDATE Localidade SET Localidade_Id_Subordinacao = NULL"));
        // Both numbers are resolved by the statement itself. If either has no row in Localidade,
        // the join is empty and the pair changes nothing.
        TComando subordinar(
            c, "UPDATE Localidade JOIN Localidade AS Subordinacao ON Subordinacao.CodigoDNE = :Subordinado "
               "SET Localidade.Localidade_Id_Subordinacao = Subordinacao.Id WHERE Localidade.CodigoDNE = :CodigoDNE");
        for (const auto& [localidade, subordinado] : subordinacoes)
            subordinar.Executar({{"Subordinado", numero(subordinado)}, {"CodigoDNE", numero(localidade)}});
    }

    void ImportarLocalidadeNome()
    {
        // The clearing in Inicio spares the names of localities without CodigoDNE, yet a line can
        // reach such a locality by name. This check keeps its names from doubling, and also drops
        // a line repeated in the files.
        TComando existe(c,
                        "SELECT Id FROM LocalidadeNome WHERE Localidade_Id = :Localidade_Id AND Nome = :Nome LIMIT 1");
        TComando inserir(
            c, "INSERT INTO LocalidadeNome (Nome, Ordem, Localidade_Id) VALUES (:Nome, :Ordem, :Localidade_Id)");
        percorrer(
            TTipoDNE::Log_Var_Loc, 3,
            [&] {
                KyExecSQL(c,
                          QStringLiteral("DELETE LocalidadeNome FROM LocalidadeNome JOIN Localidade ON Localidade.Id = "
                                         "LocalidadeNome.Localidade_Id WHERE Localidade.CodigoDNE IS NOT NULL"));
            },
            [&](const TCampos& f) {
                TId localidade = m_localidadePorDNE.Id({{"CodigoDNE", numero(f[0])}});
                if (!localidade) {
                    // A locality named so, in the state the staged record of the number gives.
                    const TEncenado* e = m_localidades.Buscar(f[0]);
                    if (e)
                        localidade = m_localidadePorNomeUF.Id({{"Nome", f[2]}, {"Sigla", e->UF}});
                }
                // A variant name whose locality is not found is passed over without stopping the
                // load.
                if (!localidade || existe.Existe({{"Localidade_Id", *localidade}, {"Nome", f[2]}}))
                    return;
                inserir.Executar({{"Nome", texto(f[2])}, {"Ordem", numero(f[1])}, {"Localidade_Id", *localidade}});
            });
    }

    // The ranges of an owner are cleared the first time the run meets it and every line kept.
    void ImportarFaixas(TTipoDNE Tipo, const std::function<TId(const TCampos&)>& Dono, const char* Limpar,
                        const char* Inserir)
    {
        TComando limpar(c, Limpar);
        TComando inserir(c, Inserir);
        // Owners already cleared in this run. It lives outside percorrer, so it spans all the
        // files of the kind: a second file adds to the ranges of an owner instead of wiping those
        // from the first.
        std::unordered_set<std::int64_t> limpos;
        percorrer(Tipo, 3, {}, [&](const TCampos& f) {
            const TId dono = Dono(f);
            if (!dono)
                return;
            // insert().second is true just the first time an id appears. With lines for owners 7,
            // 7 and 9, the ranges of 7 are deleted before the first line, nothing before the
            // second, and those of 9 before the third. Owners that no line names keep their
            // ranges.
            if (limpos.insert(*dono).second)
                limpar.Executar({{"Dono", *dono}});
            inserir.Executar({{"Dono", *dono}, {"CEPInicial", numero(f[1])}, {"CEPFinal", numero(f[2])}});
        });
    }

    void ImportarLocalidadeFaixaCep()
    {
        // The owner may be found through its staged name, so ranges also reach a locality that has
        // no CodigoDNE of its own.
        ImportarFaixas(
            TTipoDNE::Log_Faixa_Localidade, [&](const TCampos& f) { return localidadePorNumero(f[0]); },
            "DELETE FROM LocalidadeFaixaCEP WHERE Localidade_Id = :Dono",
            "INSERT INTO LocalidadeFaixaCEP (CEPInicial, CEPFinal, Localidade_Id) VALUES (:CEPInicial, :CEPFinal, "
            ":Dono)");
    }

    void ImportarBairro()
    {
        // A district takes two tables: Bairro holds a name once for all localities, and
        // LocalidadeBairro ties that name to one locality and carries the base's number. The three
        // lookups find the locality, the link and the name.
        TComando buscar(c, "SELECT (SELECT Id FROM Localidade WHERE CodigoDNE = :Localidade_DNE) AS Localidade_Id, "
                           "(SELECT Id FROM LocalidadeBairro WHERE CodigoDNE = :CodigoDNE) AS LocalidadeBairro_Id, "
                           "(SELECT Id FROM Bairro WHERE Nome = :Nome) AS Bairro_Id");
        TComando vinculoPorNome(
            c, "SELECT Id FROM LocalidadeBairro WHERE Localidade_Id = :Localidade_Id AND Bairro_Id = :Bairro_Id "
               "ORDER BY Id LIMIT 1");
        TComando atualizarNome(c, "UPDATE Bairro SET Nome = :Nome, NomeAbreviado = :NomeAbreviado WHERE Id = :Id");
        TComando inserirNome(c, "INSERT INTO Bairro (Nome, NomeAbreviado) VALUES (:Nome, :NomeAbreviado)");
        TComando atualizar(c, "UPDATE LocalidadeBairro SET Localidade_Id = :Localidade_Id, Bairro_Id = :Bairro_Id "
                              "WHERE CodigoDNE = :CodigoDNE");
        TComando inserir(c, "INSERT INTO LocalidadeBairro (Localidade_Id, Bairro_Id, CodigoDNE) "
                            "VALUES (:Localidade_Id, :Bairro_Id, :CodigoDNE)");
        percorrer(TTipoDNE::Log_Bairro, 5, {}, [&](const TCampos& f) {
            // Fields by position: 0 number, 1 state, 2 locality's number, 3 name, 4 short name.
            const std::vector<TId> ids =
                buscar.Ids({{"Localidade_DNE", numero(f[2])}, {"CodigoDNE", numero(f[0])}, {"Nome", f[3]}});
            TId localidade = ids[0];
            if (!localidade)
                localidade = localidadePorNomeEncenado(f[2], f[1]);
            // The link row needs a locality, and here a missing one stops the load instead of
            // dropping the district, on which streets depend later.
            if (!localidade)
                pararCom("Localidade não cadastrada no DNE: %1", f[2]);
            TId vinculo = ids[1];
            const bool porNumero = vinculo.has_value();
            TId nome = ids[2];
            // Searched only when the name already exists, since a name about to be inserted cannot
            // have a link yet.
            if (!vinculo && nome)
                vinculo = vinculoPorNome.Id({{"Localidade_Id", *localidade}, {"Bairro_Id", *nome}});
            // The name row is shared, so a new short name shows in each locality that uses the
            // name. The update writes the fields as read, while the insert turns empty text into
            // null.
            if (nome)
                atualizarNome.Executar({{"Nome", f[3]}, {"NomeAbreviado", f[4]}, {"Id", *nome}});
            else
                nome = inserirNome.Inserir({{"Nome", texto(f[3])}, {"NomeAbreviado", texto(f[4])}});
            // A known number has its link pointed to the line's locality and name, so a renamed
            // district moves to another Bairro row. An unknown number whose locality and name are
            // already linked changes nothing in the link. Otherwise the link is inserted with its
            // number.
            if (porNumero)
                atualizar.Executar({{"Localidade_Id", *localidade}, {"Bairro_Id", *nome}, {"CodigoDNE", numero(f[0])}});
            else if (!vinculo)
                inserir.Executar({{"Localidade_Id", *localidade}, {"Bairro_Id", *nome}, {"CodigoDNE", numero(f[0])}});
        });
    }

    void ImportarBairroNome()
    {
        TComando buscar(c, "SELECT (SELECT Id FROM Bairro WHERE Nome = :Nome) AS Bairro_Id, "
                           "(SELECT Id FROM LocalidadeBairro WHERE CodigoDNE = :CodigoDNE) AS LocalidadeBairro_Id");
        TComando inserirNome(c, "INSERT INTO Bairro (Nome) VALUES (:Nome)");
        TComando inserir(c, "INSERT INTO LocalidadeBairroNome (Bairro_Id, LocalidadeBairro_Id, Ordem) "
                            "VALUES (:Bairro_Id, :LocalidadeBairro_Id, :Ordem)");
        percorrer(
            TTipoDNE::Log_Var_Bai, 3,
            [&] {
                KyExecSQL(
                    c, QStringLiteral("DELETE LocalidadeBairroNome FROM LocalidadeBairroNome JOIN LocalidadeBairro ON "
                                      "LocalidadeBairro.Id = LocalidadeBairroNome.LocalidadeBairro_Id "
                                      "WHERE LocalidadeBairro.CodigoDNE IS NOT NULL"));
            },
            [&](const TCampos& f) {
                const std::vector<TId> ids = buscar.Ids({{"Nome", f[2]}, {"CodigoDNE", numero(f[0])}});
                // Tested before any name is inserted, so a skipped line leaves no unused name in
                // Bairro. Fields: 0 district's number, 1 order, 2 name.
                if (!ids[1])
                    return;
                const std::int64_t nome = ids[0] ? *ids[0] : inserirNome.Inserir({{"Nome", f[2]}});
                inserir.Executar({{"Bairro_Id", nome}, {"LocalidadeBairro_Id", *ids[1]}, {"Ordem", f[1]}});
            });
    }

    void ImportarBairroFaixaCep()
    {
        ImportarFaixas(
            TTipoDNE::Log_Faixa_Bairro,
            [&](const TCampos& f) {
                // Searched by number alone: a line whose number has no row in LocalidadeBairro is
                // skipped, with no attempt by staged name.
                return m_bairroPorDNE.Id({{"CodigoDNE", numero(f[0])}});
            },
            "DELETE FROM LocalidadeBairroCEP WHERE LocalidadeBairro_Id = :Dono",
            "INSERT INTO LocalidadeBairroCEP (CEPInicial, CEPFinal, LocalidadeBairro_Id) VALUES (:CEPInicial, "
            ":CEPFinal, :Dono)");
    }

    void ImportarLogradouro()
    {
        // Like districts, a street is split between a shared name in Logradouro, a shared type in
        // TipoLogradouro and a link row in LocalidadeLogradouro that carries the number. One query
        // resolves all six references of the line.
        TComando buscar(
            c, "SELECT (SELECT Id FROM Localidade WHERE CodigoDNE = :Localidade_DNE) AS Localidade_Id, "
               "(SELECT Id FROM LocalidadeBairro WHERE CodigoDNE = :BairroInicial_DNE) AS Inicial, "
               "(SELECT Id FROM LocalidadeBairro WHERE CodigoDNE = :BairroFinal_DNE) AS Final, "
               "(SELECT Id FROM Logradouro WHERE Nome = :Nome) AS Logradouro_Id, "
               "(SELECT Id FROM TipoLogradouro WHERE Descricao = :Tipo) AS TipoLogradouro_Id, "
               "(SELECT Id FROM LocalidadeLogradouro WHERE CodigoDNE = :CodigoDNE) AS LocalidadeLogradouro_Id");
        TComando vinculoPorNome(c, "SELECT Id FROM LocalidadeLogradouro WHERE Localidade_Id = :Localidade_Id AND "
                                   "Logradouro_Id = :Logradouro_Id AND CEP = :CEP ORDER BY Id LIMIT 1");
        TComando inserirNome(c, "INSERT INTO Logradouro (Nome) VALUES (:Nome)");
        TComando inserirTipo(c, "INSERT INTO TipoLogradouro (Descricao) VALUES (:Descricao)");
        TComando atualizar(c, "UPDATE LocalidadeLogradouro SET LocalidadeBairro_Id_Final = :Final, "
                              "LocalidadeBairro_Id_Inicial = :Inicial, Logradouro_Id = :Logradouro_Id, "
                              "Localidade_Id = :Localidade_Id, TipoLogradouro_Id = :TipoLogradouro_Id, "
                              "Complemento = :Complemento, CEP = :CEP, UsarTipoLogradouro = :UsarTipoLogradouro "
                              "WHERE CodigoDNE = :CodigoDNE");
        TComando inserir(
            c, "INSERT INTO LocalidadeLogradouro (LocalidadeBairro_Id_Final, LocalidadeBairro_Id_Inicial, "
               "Logradouro_Id, Localidade_Id, TipoLogradouro_Id, Complemento, CEP, UsarTipoLogradouro, CodigoDNE) "
               "VALUES (:Final, :Inicial, :Logradouro_Id, :Localidade_Id, :TipoLogradouro_Id, :Complemento, "
               ":CEP, :UsarTipoLogradouro, :CodigoDNE)");
        percorrer(TTipoDNE::Log_Logradouro, 10, {}, [&](const TCampos& f) {
            // Fields by position: 0 number, 1 state, 2 locality's number, 3 and 4 numbers of the
            // first and last district, 5 name, 6 complement, 7 CEP, 8 type, 9 "S" or "N".
            const std::vector<TId> ids = buscar.Ids({{"Localidade_DNE", numero(f[2])},
                                                     {"BairroInicial_DNE", numero(f[3])},
                                                     {"BairroFinal_DNE", numero(f[4])},
                                                     {"Nome", f[5]},
                                                     {"Tipo", f[8]},
                                                     {"CodigoDNE", numero(f[0])}});
            TId localidade = ids[0];
            if (!localidade)
                localidade = localidadePorNomeEncenado(f[2], f[1]);
            TId inicial = ids[1];
            TId final_ = ids[2];
            TId nome = ids[3];
            TId tipo = ids[4];
            const TId porNumero = ids[5];
            TId vinculo = porNumero;
            // The searches by name all need the locality's id, so they wait for it. The checks
            // that stop the load come after them and report a missing locality before a missing
            // district.
            if (localidade) {
                if (!inicial)
                    inicial = bairroPorNomeEncenado(f[3], *localidade);
                // The last district is optional. An empty field ends as null in the row, but a
                // number that is given and not found stops the load below.
                if (!final_ && !f[4].isEmpty())
                    final_ = bairroPorNomeEncenado(f[4], *localidade);
                // The CEP is part of the match because a street name can have several rows in one
                // locality, told apart by CEP.
                if (!vinculo && nome)
                    vinculo = vinculoPorNome.Id(
                        {{"Localidade_Id", *localidade}, {"Logradouro_Id", *nome}, {"CEP", numero(f[7])}});
            }
            if (!localidade)
                pararCom("Localidade não cadastrada no DNE: %1", f[2]);
            if (!inicial)
                pararCom("Bairro não cadastrado ou indisponível no DNE: %1", f[3]);
            if (!f[4].isEmpty() && !final_)
                pararCom("Bairro não cadastrado ou indisponível no DNE: %1", f[4]);
            // A name or type created here is found by the query at the next line that uses it, so
            // streets of equal name share one row.
            if (!nome)
                nome = inserirNome.Inserir({{"Nome", texto(f[5])}});
            if (!tipo)
                tipo = inserirTipo.Inserir({{"Descricao", texto(f[8])}});
            const std::optional<int> usar = simNao(f[9]);
            if (!usar)
                campoEmBranco("UsarTipoLogradouro");
            const Variant valorFinal = final_ ? Variant(*final_) : Variant::null();
            // The update and the insert name the same nine parameters, so one list of values
            // serves both.
            SqlBinds valores = {
                {"Final", valorFinal},          {"Inicial", *inicial},         {"Logradouro_Id", *nome},
                {"Localidade_Id", *localidade}, {"TipoLogradouro_Id", *tipo},  {"Complemento", texto(f[6])},
                {"CEP", numero(f[7])},          {"UsarTipoLogradouro", *usar}, {"CodigoDNE", numero(f[0])}};
            // A street matched by name and CEP but not by number is left as it is; it is neither
            // updated nor inserted again.
            if (porNumero)
                atualizar.Executar(valores);
            else if (!vinculo)
                inserir.Executar(valores);
        });
    }

    void ImportarLogradouroNome()
    {
        TComando buscar(
            c, "SELECT (SELECT Id FROM Logradouro WHERE Nome = :Nome) AS Logradouro_Id, "
               "(SELECT Id FROM TipoLogradouro WHERE Descricao = :Tipo) AS TipoLogradouro_Id, "
               "(SELECT Id FROM LocalidadeLogradouro WHERE CodigoDNE = :CodigoDNE) AS LocalidadeLogradouro_Id");
        TComando inserirNome(c, "INSERT INTO Logradouro (Nome) VALUES (:Nome)");
        TComando inserirTipo(c, "INSERT INTO TipoLogradouro (Descricao) VALUES (:Descricao)");
        // Needed because Inicio clears only the names of streets that have a CodigoDNE, while the
        // fallback by staged name can reach a street without one whose names are still there.
        TComando existe(
            c, "SELECT Id FROM LocalidadeLogradouroNome WHERE LocalidadeLogradouro_Id = :LocalidadeLogradouro_Id "
               "AND Ordem = :Ordem LIMIT 1");
        TComando inserir(
            c, "INSERT INTO LocalidadeLogradouroNome (Logradouro_Id, LocalidadeLogradouro_Id, Ordem, "
               "TipoLogradouro_Id) VALUES (:Logradouro_Id, :LocalidadeLogradouro_Id, :Ordem, :TipoLogradouro_Id)");
        percorrer(
            TTipoDNE::Log_Var_Log, 4,
            [&] {
                KyExecSQL(c, QStringLiteral("DELETE LocalidadeLogradouroNome FROM LocalidadeLogradouroNome JOIN "
                                            "LocalidadeLogradouro ON LocalidadeLogradouro.Id = "
                                            "LocalidadeLogradouroNome.LocalidadeLogradouro_Id "
                                            "WHERE LocalidadeLogradouro.CodigoDNE IS NOT NULL"));
            },
            [&](const TCampos& f) {
                // Fields by position: 0 street's number, 1 order, 2 type, 3 name. A missing name
                // or type is created before the street is resolved; if the street is then not
                // found, the exception keeps the surrounding transaction from being committed.
                const std::vector<TId> ids = buscar.Ids({{"Nome", f[3]}, {"Tipo", f[2]}, {"CodigoDNE", numero(f[0])}});
                const std::int64_t nome = ids[0] ? *ids[0] : inserirNome.Inserir({{"Nome", f[3]}});
                const std::int64_t tipo = ids[1] ? *ids[1] : inserirTipo.Inserir({{"Descricao", f[2]}});
                TId vinculo = ids[2];
                if (!vinculo) {
                    // The street of the staged name, within the locality the staged record names.
                    const TEncenado* e = m_logradouros.Buscar(f[0]);
                    if (e)
                        if (const TId localidade = localidadeDoEncenado(*e))
                            vinculo = logradouroPorNomeEncenado(f[0], *localidade);
                }
                // Stops the load, whereas ImportarBairroNome and ImportarLogradouroSeccao skip a
                // line whose owner is unknown.
                if (!vinculo)
                    pararCom("Localidade logradouro não cadastrado no DNE: %1", f[0]);
                // Street and order form the key: a second line with the same order is dropped even
                // if it brings another name.
                if (existe.Existe({{"LocalidadeLogradouro_Id", *vinculo}, {"Ordem", numero(f[1])}}))
                    return;
                inserir.Executar({{"Logradouro_Id", nome},
                                  {"LocalidadeLogradouro_Id", *vinculo},
                                  {"Ordem", f[1]},
                                  {"TipoLogradouro_Id", tipo}});
            });
    }

    void ImportarLogradouroSeccao()
    {
        TComando existe(
            c, "SELECT Id FROM LocalidadeLogradouroSeccao WHERE LocalidadeLogradouro_Id = :LocalidadeLogradouro_Id "
               "AND NumeroInicial = :NumeroInicial AND Lado = :Lado LIMIT 1");
        TComando inserir(
            c, "INSERT INTO LocalidadeLogradouroSeccao (LocalidadeLogradouro_Id, NumeroInicial, NumeroFinal, Lado) "
               "VALUES (:LocalidadeLogradouro_Id, :NumeroInicial, :NumeroFinal, :Lado)");
        percorrer(
            TTipoDNE::Log_Num_Sec, 4,
            [&] {
                KyExecSQL(c, QStringLiteral("DELETE LocalidadeLogradouroSeccao FROM LocalidadeLogradouroSeccao JOIN "
                                            "LocalidadeLogradouro ON LocalidadeLogradouro.Id = "
                                            "LocalidadeLogradouroSeccao.LocalidadeLogradouro_Id "
                                            "WHERE LocalidadeLogradouro.CodigoDNE IS NOT NULL"));
            },
            [&](const TCampos& f) {
                // The street is searched by number alone. An unknown one is skipped before the
                // side is examined, so its letter cannot stop the load. Fields: 0 street's number,
                // 1 and 2 first and last number, 3 side.
                const TId vinculo = m_logradouroPorDNE.Id({{"CodigoDNE", numero(f[0])}});
                if (!vinculo)
                    return;
                const char* lado = palavraLado(f[3].isEmpty() ? QChar() : f[3].at(0));
                if (!lado)
                    campoEmBranco("LadoSeccao");
                const QString palavra = QString::fromUtf8(lado);
                // The side belongs to the key: sections starting at 1 for "Ímpar" and at 1 for
                // "Ambos" are both kept, but a second "Ímpar" from 1 is dropped whatever its last
                // number is.
                if (existe.Existe(
                        {{"LocalidadeLogradouro_Id", *vinculo}, {"NumeroInicial", numero(f[1])}, {"Lado", palavra}}))
                    return;
                inserir.Executar({{"LocalidadeLogradouro_Id", *vinculo},
                                  {"NumeroInicial", numero(f[1])},
                                  {"NumeroFinal", numero(f[2])},
                                  {"Lado", palavra}});
            });
    }

    void ImportarCaixaPostalComunitaria()
    {
        TComando buscar(c, "SELECT (SELECT Id FROM Localidade WHERE CodigoDNE = :Localidade_DNE) AS Localidade_Id, "
                           "(SELECT Id FROM CaixaPostalComunitaria WHERE CodigoDNE = :CodigoDNE) AS Caixa_Id");
        TComando atualizar(c, "UPDATE CaixaPostalComunitaria SET Localidade_Id = :Localidade_Id, Nome = :Nome, "
                              "Endereco = :Endereco, CEP = :CEP WHERE CodigoDNE = :CodigoDNE");
        TComando inserir(c, "INSERT INTO CaixaPostalComunitaria (Localidade_Id, Nome, Endereco, CEP, CodigoDNE) "
                            "VALUES (:Localidade_Id, :Nome, :Endereco, :CEP, :CodigoDNE)");
        percorrer(
            TTipoDNE::Log_CPC, 6,
            [&] {
                // The rows are kept, with their ids, because the box ranges point to them. Just
                // the CEP is emptied, and the lines set it again; a numbered box that the files no
                // longer list ends without a CEP.
                KyExecSQL(c,
                          QStringLiteral("UPDATE CaixaPostalComunitaria SET CEP = NULL WHERE CodigoDNE IS NOT NULL"));
            },
            [&](const TCampos& f) {
                // Fields by position: 0 number, 1 state, 2 locality's number, 3 name, 4 address, 5
                // CEP.
                const std::vector<TId> ids =
                    buscar.Ids({{"Localidade_DNE", numero(f[2])}, {"CodigoDNE", numero(f[0])}});
                TId localidade = ids[0];
                if (!localidade)
                    localidade = localidadePorNomeEncenado(f[2], f[1]);
                if (!localidade)
                    return;
                const SqlBinds valores = {{"Localidade_Id", *localidade},
                                          {"Nome", texto(f[3])},
                                          {"Endereco", texto(f[4])},
                                          {"CEP", numero(f[5])},
                                          {"CodigoDNE", numero(f[0])}};
                // A box is matched by its number alone, so one registered without a number does
                // not prevent the insert.
                if (ids[1])
                    atualizar.Executar(valores);
                else
                    inserir.Executar(valores);
            });
    }

    // Ranges of boxes: all of the owners with a number are cleared once and the file's lines
    // added, those already there (same owner and first number) kept once.
    void ImportarFaixasCaixa(TTipoDNE Tipo, const char* Limpar, const std::function<TId(const TCampos&)>& Dono,
                             const char* Existe, const char* Inserir)
    {
        // With a null Existe there is no search for doubles, and each line whose owner is found is
        // inserted.
        std::unique_ptr<TComando> existe = Existe ? std::make_unique<TComando>(c, Existe) : nullptr;
        TComando inserir(c, Inserir);
        percorrer(
            Tipo, 3, [&] { KyExecSQL(c, QString::fromUtf8(Limpar)); },
            [&](const TCampos& f) {
                const TId dono = Dono(f);
                if (!dono)
                    return;
                if (existe && existe->Existe({{"Dono", *dono}, {"NumeroInicial", numero(f[1])}}))
                    return;
                inserir.Executar({{"Dono", *dono}, {"NumeroInicial", numero(f[1])}, {"NumeroFinal", numero(f[2])}});
            });
    }

    void ImportarCaixaPostalComunitariaFaixa()
    {
        TComando caixa(c, "SELECT Id FROM CaixaPostalComunitaria WHERE CodigoDNE = :CodigoDNE");
        ImportarFaixasCaixa(
            TTipoDNE::Log_Faixa_CPC,
            "DELETE CaixaPostalComunitariaFaixa FROM CaixaPostalComunitariaFaixa JOIN CaixaPostalComunitaria ON "
            "CaixaPostalComunitaria.Id = CaixaPostalComunitariaFaixa.CaixaPostalComunitaria_Id "
            "WHERE CaixaPostalComunitaria.CodigoDNE IS NOT NULL",
            [&](const TCampos& f) {
                // The boxes come from the step just before, and a line whose box has no row is
                // skipped.
                return caixa.Id({{"CodigoDNE", numero(f[0])}});
            },
            nullptr,
            "INSERT INTO CaixaPostalComunitariaFaixa (CaixaPostalComunitaria_Id, NumeroInicial, NumeroFinal) "
            "VALUES (:Dono, :NumeroInicial, :NumeroFinal)");
    }

    // Large users and operational units: one shape over two tables.
    void ImportarUsuarioCEP(TTipoDNE Tipo, const char* Tabela, TIndiceDNE& Encenados, bool ComCaixaPostal)
    {
        // A table name cannot be a bound parameter, so it goes into the statement's text. It comes
        // from the literals of the two callers, not from the files.
        const QString tabela = QString::fromLatin1(Tabela);
        const QString caixa = ComCaixaPostal ? QStringLiteral(", CaixaPostal = :CaixaPostal") : QString();
        // The UTF-8 buffer is a temporary that lasts until the end of this expression, which is
        // enough because TComando copies the text.
        auto comando = [&](const QString& sql) { return TComando(c, sql.toUtf8().constData()); };
        TComando buscar = comando(
            QStringLiteral(
                "SELECT (SELECT Id FROM Localidade WHERE CodigoDNE = :Localidade_DNE) AS Localidade_Id, "
                "(SELECT Id FROM LocalidadeBairro WHERE CodigoDNE = :Bairro_DNE) AS LocalidadeBairro_Id, "
                "(SELECT Id FROM LocalidadeLogradouro WHERE CodigoDNE = :Logradouro_DNE) AS LocalidadeLogradouro_Id, "
                "(SELECT Id FROM %1 WHERE CodigoDNE = :CodigoDNE) AS Usuario_Id")
                .arg(tabela));
        TComando porNome =
            comando(QStringLiteral(
                        "SELECT Id FROM %1 WHERE Nome = :Nome AND Localidade_Id = :Localidade_Id ORDER BY Id LIMIT 1")
                        .arg(tabela));
        // The "%2" adds the CaixaPostal assignment for units and nothing for large users. The
        // parameter then exists only when ComCaixaPostal is set, and the values below have to
        // follow the same rule.
        TComando atualizar = comando(
            QStringLiteral("UPDATE %1 SET LocalidadeLogradouro_Id = :LocalidadeLogradouro_Id, "
                           "LocalidadeBairro_Id_Inicial = :LocalidadeBairro_Id, Localidade_Id = :Localidade_Id, "
                           "Nome = :Nome, Endereco = :Endereco, CEP = :CEP%2 WHERE CodigoDNE = :CodigoDNE")
                .arg(tabela, caixa));
        TComando inserir = comando(
            QStringLiteral(
                "INSERT INTO %1 (LocalidadeLogradouro_Id, LocalidadeBairro_Id_Inicial, Localidade_Id, Nome, Endereco, "
                "CEP%2, CodigoDNE) VALUES (:LocalidadeLogradouro_Id, :LocalidadeBairro_Id, :Localidade_Id, :Nome, "
                ":Endereco, :CEP%3, :CodigoDNE)")
                .arg(tabela, ComCaixaPostal ? QStringLiteral(", CaixaPostal") : QString(),
                     ComCaixaPostal ? QStringLiteral(", :CaixaPostal") : QString()));
        // The ninth field, "S" or "N" for CaixaPostal, is read for units only. The clearing keeps
        // the rows and empties the CEP, so the box ranges can go on pointing to the units.
        percorrer(
            Tipo, ComCaixaPostal ? 9 : 8,
            [&] { KyExecSQL(c, QStringLiteral("UPDATE %1 SET CEP = NULL WHERE CodigoDNE IS NOT NULL").arg(tabela)); },
            [&](const TCampos& f) {
                // Fields by position: 0 number, 1 state, 2 locality's number, 3 district's number,
                // 4 street's number, 5 name, 6 address, 7 CEP.
                const std::vector<TId> ids = buscar.Ids({{"Localidade_DNE", numero(f[2])},
                                                         {"Bairro_DNE", numero(f[3])},
                                                         {"Logradouro_DNE", numero(f[4])},
                                                         {"CodigoDNE", numero(f[0])}});
                TId localidade = ids[0];
                if (!localidade)
                    localidade = localidadePorNomeEncenado(f[2], f[1]);
                if (!localidade)
                    return;
                TId bairro = ids[1];
                if (!bairro)
                    bairro = bairroPorNomeEncenado(f[3], *localidade);
                // Locality and district are required, and a line without either is skipped. A
                // street that is not found goes as null and does not hold the line back.
                if (!bairro)
                    return;
                TId logradouro = ids[2];
                if (!logradouro && !f[4].isEmpty())
                    logradouro = logradouroPorNomeEncenado(f[4], *localidade);
                const bool porNumero = ids[3].has_value();
                // A record whose number is unknown is looked for by its staged name in the
                // locality. If it is there, the line is skipped and that row stays unchanged; if
                // not, the line is inserted with its number.
                if (!porNumero) {
                    const TEncenado* e = Encenados.Buscar(f[0]);
                    if (e && porNome.Existe({{"Nome", e->Nome}, {"Localidade_Id", *localidade}}))
                        return;
                }
                SqlBinds valores = {{"LocalidadeLogradouro_Id", logradouro ? Variant(*logradouro) : Variant::null()},
                                    {"LocalidadeBairro_Id", *bairro},
                                    {"Localidade_Id", *localidade},
                                    {"Nome", texto(f[5])},
                                    {"Endereco", texto(f[6])},
                                    {"CEP", numero(f[7])},
                                    {"CodigoDNE", numero(f[0])}};
                // Added just for units, whose statements have the parameter. An empty or unknown
                // letter stops the load here, but only for lines that were not skipped above.
                if (ComCaixaPostal) {
                    const std::optional<int> temCaixa = simNao(f[8]);
                    if (!temCaixa)
                        campoEmBranco("CaixaPostal");
                    valores.push_back({"CaixaPostal", *temCaixa});
                }
                if (porNumero)
                    atualizar.Executar(valores);
                else
                    inserir.Executar(valores);
            });
    }

    void ImportarGrandeUsuario()
    {
        // No CaixaPostal column for large users, so eight fields are read.
        ImportarUsuarioCEP(TTipoDNE::Log_Grande_Usuario, "GrandeUsuarioCEP", m_grandesUsuarios, false);
    }

    void ImportarUnidadeOperacional()
    {
        // These rows have to be in place before ImportarCaixaPostalFaixa, which looks for the
        // units by number or name.
        ImportarUsuarioCEP(TTipoDNE::Log_Unid_oper, "UnidadeOperacionalCEP", m_unidades, true);
    }

    void ImportarCaixaPostalFaixa()
    {
        TComando unidade(c, "SELECT Id FROM UnidadeOperacionalCEP WHERE CodigoDNE = :CodigoDNE");
        TComando unidadePorNome(
            c, "SELECT Id FROM UnidadeOperacionalCEP WHERE Nome = :Nome AND Localidade_Id = :Localidade_Id "
               "ORDER BY Id LIMIT 1");
        // The clearing covers units that have a number. A unit found by name may have none and
        // still hold its old ranges, which is why this caller gives an existence query.
        ImportarFaixasCaixa(
            TTipoDNE::Log_Faixa_uop,
            "DELETE CaixaPostalFaixa FROM CaixaPostalFaixa JOIN UnidadeOperacionalCEP ON "
            "UnidadeOperacionalCEP.Id = CaixaPostalFaixa.UnidadeOperacionalCEP_Id "
            "WHERE UnidadeOperacionalCEP.CodigoDNE IS NOT NULL",
            [&](const TCampos& f) -> TId {
                if (const TId id = unidade.Id({{"CodigoDNE", numero(f[0])}}))
                    return id;
                // Second attempt: the staged record of the unit gives its name and its locality's
                // number. If either the record or the locality is missing, the line is skipped.
                const TEncenado* e = m_unidades.Buscar(f[0]);
                if (!e)
                    return std::nullopt;
                const TId localidade = localidadeDoEncenado(*e);
                if (!localidade)
                    return std::nullopt;
                return unidadePorNome.Id({{"Nome", e->Nome}, {"Localidade_Id", *localidade}});
            },
            "SELECT Id FROM CaixaPostalFaixa WHERE UnidadeOperacionalCEP_Id = :Dono AND NumeroInicial = :NumeroInicial "
            "LIMIT 1",
            "INSERT INTO CaixaPostalFaixa (UnidadeOperacionalCEP_Id, NumeroInicial, NumeroFinal) "
            "VALUES (:Dono, :NumeroInicial, :NumeroFinal)");
    }

    // Members are initialised in the order they are declared, so the connection has to stay ahead
    // of the statements further down, whose initialisers use it.
    SqlConnection& c;
    const std::vector<TArquivoDNE>& m_lista;
    const TOpcoesCargaDNE& m_opcoes;
    const TProgressoImportacaoDNE& m_progresso;
    TResultadoImportacaoDNE m_resultado;

    // Each index is built at its first search, so a load in which no lookup falls back on a set
    // does not walk that set.
    TIndiceDNE m_localidades;
    TIndiceDNE m_bairros;
    TIndiceDNE m_logradouros;
    TIndiceDNE m_grandesUsuarios;
    TIndiceDNE m_unidades;

    // The statements from here on are shared by several helpers and steps and are created together
    // with the object; those used by one step are local to it.
    TComando m_localidadePorDNE{c, "SELECT Id FROM Localidade WHERE CodigoDNE = :CodigoDNE"};
    // The name need not be unique within a state: the lowest id is taken, which keeps the choice
    // the same from one line to the next.
    TComando m_localidadePorNomeUF{
        c, "SELECT Localidade.Id FROM Localidade JOIN UF ON UF.Id = Localidade.UF_Id "
           "WHERE Localidade.Nome = :Nome AND UF.Sigla = :Sigla ORDER BY Localidade.Id LIMIT 1"};
    TComando m_bairroPorDNE{c, "SELECT Id FROM LocalidadeBairro WHERE CodigoDNE = :CodigoDNE"};
    TComando m_bairroPorNome{
        c, "SELECT LocalidadeBairro.Id FROM LocalidadeBairro JOIN Bairro ON Bairro.Id = "
           "LocalidadeBairro.Bairro_Id WHERE Bairro.Nome = :Nome AND LocalidadeBairro.Localidade_Id = "
           ":Localidade_Id ORDER BY LocalidadeBairro.Id LIMIT 1"};
    TComando m_logradouroPorDNE{c, "SELECT Id FROM LocalidadeLogradouro WHERE CodigoDNE = :CodigoDNE"};
    TComando m_logradouroPorNome{
        c, "SELECT LocalidadeLogradouro.Id FROM LocalidadeLogradouro JOIN Logradouro ON "
           "Logradouro.Id = LocalidadeLogradouro.Logradouro_Id WHERE Logradouro.Nome = :Nome AND "
           "LocalidadeLogradouro.Localidade_Id = :Localidade_Id ORDER BY LocalidadeLogradouro.Id LIMIT 1"};
};

} // namespace

std::int64_t TResultadoImportacaoDNE::Linhas() const
{
    // Adds up lines handled, not rows written: a load whose lines were all skipped still gives a
    // total above zero.
    std::int64_t total = 0;
    for (const std::int64_t n : LinhasPorPasso)
        total += n;
    return total;
}

QString TextoProcessandoArquivoDNE(const QString& Arquivo)
{
    // A carriage return separates the sentence from the path.
    return QStringLiteral("Aguarde enquanto o sistema processa o arquivo...") + QLatin1Char('\r') + Arquivo;
}

// Runs the steps without opening a transaction, so a caller that wants all or nothing has to open
// one first. Conjuntos must already be filled: an empty set does no harm to searches by number but
// leaves the fallbacks by name with nothing to find.
TResultadoImportacaoDNE ExecutarPassosDNE(SqlConnection& Conexao, const std::vector<TArquivoDNE>& Lista,
                                          const TConjuntosDNE& Conjuntos, const TOpcoesCargaDNE& Opcoes,
                                          const TProgressoImportacaoDNE& Progresso)
{
    TCargaDNE carga(Conexao, Lista, Conjuntos, Opcoes, Progresso);
    return carga.Executar();
}

TResultadoImportacaoDNE ProcessarImportacaoDNE(SqlConnection& Conexao, const std::vector<TArquivoDNE>& Lista,
                                               const TOpcoesCargaDNE& Opcoes, const TProgressoImportacaoDNE& Progresso)
{
    // Opened before any step runs, so the deletions and the writes of all fifteen steps stand or
    // fall together.
    SqlTransaction tx(Conexao);
    TConjuntosDNE conjuntos;
    TProgressoCargaDNE encenacao;
    // Passes the staging's events on to the callbacks of the import, so the caller sees one stream
    // of messages for both phases. An unset callback is skipped.
    encenacao.InicioArquivo = [&](const QString& Arquivo) {
        if (Progresso.Mensagem)
            Progresso.Mensagem(TextoCarregandoArquivoDNE(Arquivo));
    };
    // The byte counts are dropped: the import's callback takes no position, it is just given its
    // turn.
    encenacao.Avanco = [&](std::int64_t, std::int64_t) {
        if (Progresso.Verificar)
            Progresso.Verificar();
    };
    // Staging takes the listed files whether ticked or not, while the steps read the ticked ones.
    // Thus a load of streets alone can still turn a locality's number into a name, provided the
    // locality file is in the list.
    CarregarArquivosDNE(Lista, conjuntos, Opcoes, encenacao);
    const TResultadoImportacaoDNE resultado = ExecutarPassosDNE(Conexao, Lista, conjuntos, Opcoes, Progresso);
    // An import that read nothing says so instead of reporting success.
    if (resultado.Linhas() == 0)
        throw Exception(QStringLiteral("Nenhum registro foi importado: nenhum arquivo marcado tem tipo ou linhas."));
    // Reached only when at least one line was handled. The check above comes first because a
    // ticked but empty file would already have cleared its table, and that clearing must not be
    // committed.
    tx.commit();
    return resultado;
}
