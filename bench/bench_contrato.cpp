// The contracts' two measured capabilities: the hand-over's title rows for 1,000 titles read by
// id through the receivables list and its shared amount-due fragment, against the same statement
// written with the ids in it and read by a bare Connector/C loop; and the merge of a contract text
// of 40 placeholders and three lists of 200 rows, against one plain replace pass of the same
// values over the same template.
#include "BenchSupport.h"
#include "ModuloBench.h"
#include "DataModule.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "MesclaContrato.h"
#include "TextoRtf.h"

#include <QApplication>
#include <QRegularExpression>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int Titulos = 1000;
constexpr int Colunas = 40;
constexpr int LinhasLista = 200;

TDM* dm = nullptr;
// Titles 1 to 1,000 in order, so ids.at(i) is i + 1. Both the bound and the bare statement are
// built from this one list.
QList<int> ids;
std::string sqlBare;
QString modelo;
TValoresContrato valores;

// Fills the server from MariaDB's seq_1_to_N tables, with referenced rows ahead of the rows that
// point at them. Title 1000, for example, goes to client and contract 1000 % 50 + 1 = 1, is
// numbered 2.1-1000, is worth 100 + 1000 % 900 = 200 and falls due 40 days after 2026-01-10. Every
// fourth title, 250 in all, also gets a discount row of -5; the rest have none.
void prepararTitulos()
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'Paraná', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, CodigoIBGE) VALUES (1, 'Curitiba', 1, '4106902')"),
        QStringLiteral("INSERT INTO PessoaClassificacaoCliente (Id, Descricao, JurosMensal, CarenciaDias) VALUES"
                       " (1, 'BENCH', 2, 3)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eCliente, PessoaClassificacaoCliente_Id,"
                       " Telefone2) SELECT seq, 'Juridica', CONCAT('CLIENTE ', seq), CONCAT('C', seq), 1, 1,"
                       " '(41) 3333-0000' FROM seq_1_to_50"),
        QStringLiteral(
            "INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) SELECT seq, CONCAT('11.222.333/0001-', LPAD(seq, 2, '0'))"
            " FROM seq_1_to_50"),
        QStringLiteral("INSERT INTO PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro, CEP)"
                       " SELECT seq, 'Residencial', 1, 'RUA BENCH', seq, 'CENTRO', '80010000' FROM seq_1_to_50"),
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (100, 'Juridica', 'VIACAO', 'V', 1)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (100, '00001')"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (1, '0001', 'MATRIZ',"
                       " 'Administração', 1)"),
        QStringLiteral("INSERT INTO TipoDocumento (Id, Descricao, Ativo, CodigoQUARVO) VALUES (3, 'BOLETO', 1, 20)"),
        QStringLiteral("INSERT INTO Contrato (Id, Numero, TipoContrato, StatusContrato, Pessoa_Id_Empresa)"
                       " SELECT seq, seq, 'Terceiros', 'Aprovado', 100 FROM seq_1_to_50"),
        QStringLiteral("INSERT INTO ContaReceber (Id, Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                       " Pessoa_Id_Cliente, TipoDocumento_Id, Seccionamento_Id_Responsavel, Contrato_Id)"
                       " SELECT seq, CONCAT('2.', seq % 50 + 1, '-', seq), '2026-01-01',"
                       " DATE_ADD('2026-01-10', INTERVAL seq % 120 DAY), 100 + seq % 900, 1, seq % 50 + 1, 3, 1,"
                       " seq % 50 + 1 FROM seq_1_to_%1")
            .arg(Titulos),
        QStringLiteral("INSERT INTO ContaReceberDiferenca (ContaReceber_Id, Tipo, Valor)"
                       " SELECT seq, 'Desconto', -5 FROM seq_1_to_%1 WHERE seq % 4 = 0")
            .arg(Titulos),
    });
    for (int i = 1; i <= Titulos; ++i)
        ids << i;
}

// Builds the template and its values together, so that each placeholder written into the text has
// a value under the same name. Column values are plain text, while list values are already RTF.
void prepararMescla()
{
    QString corpo = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\r\n");
    for (int c = 0; c < Colunas; ++c) {
        // arg() replaces both %1 marks at once, so column 7 is named 1.7.Campo_7, and that exact
        // name goes between the <<< and >>> of the template.
        const QString nome = QStringLiteral("1.%1.Campo_%1").arg(c);
        // Braces delimit groups in RTF and accented letters need an escape there, so these values
        // make the merge do its escaping work.
        valores.Colunas.emplace_back(nome, QStringLiteral("Valor %1 da cláusula, com São {%1}").arg(c));
        corpo += QStringLiteral("\\pard Cláusula %1: <<<%2>>> conforme o contrato.\\par\r\n").arg(c).arg(nome);
    }
    for (int l = lcUF; l <= lcViagensEspeciais; ++l) {
        QString lista = QStringLiteral("\\Par\r\n");
        for (int n = 1; n <= LinhasLista; ++n)
            lista += QStringLiteral("%1 - \tItem %2 da lista %3, R$ 1.234,56\\Par\r\n").arg(n).arg(n * l).arg(l);
        valores.Listas[l] = lista;
        corpo += QStringLiteral("\\pard Lista %1:<<<%2>>>\\par\r\n").arg(l).arg(NomeListaContrato(TListaContrato(l)));
    }
    // Closes the RTF group opened by the first line of the text.
    modelo = corpo + QLatin1Char('}');
}

void BM_TitulosRepasse_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh set for each pass, because ListaContasReceber fills it along with the statement
        // text. Building both is part of the measured time.
        SqlBinds binds;
        auto q = KyOpenQuery(dm->Connection, dm->ListaContasReceber(ids, binds), binds);
        double soma = 0;
        // Walks every row and converts its amount, so the cost of reading a field is measured
        // along with the fetch. The sum gives the values a use that the compiler can't drop.
        for (q->First(); !q->Eof(); q->Next())
            soma += q->FieldByName(QStringLiteral("TotalTitulo")).AsCurrency().toDouble();
        benchmark::DoNotOptimize(soma);
    }
}

void BM_TitulosRepasse_Bare(benchmark::State& state)
{
    benchBareFetch(state, sqlBare.c_str());
}

void BM_Mescla_Sistema(benchmark::State& state)
{
    // Takes the raw values: escaping them is part of the merge's own time.
    for (auto _ : state)
        benchmark::DoNotOptimize(MesclarModelo(modelo, valores));
}

void BM_Mescla_Substituir(benchmark::State& state)
{
    for (auto _ : state) {
        // QString shares its data until it is changed, so the first replace makes the real copy
        // and the template stays whole for the next pass.
        QString texto = modelo;
        for (const auto& [nome, valor] : valores.Colunas)
            texto.replace(QStringLiteral("<<<") + nome + QStringLiteral(">>>"), valor);
        for (int l = lcUF; l <= lcAutorizacaoCortesia; ++l)
            texto.replace(QStringLiteral("<<<") + NomeListaContrato(TListaContrato(l)) + QStringLiteral(">>>"),
                          valores.Listas[l]);
        benchmark::DoNotOptimize(texto);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when it is constructed;
    // offscreen lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararTitulos();
    prepararMescla();
    {
        // The inner block destroys the module, and the connection it holds, before the test server
        // is shut down.
        TDM modulo;
        dm = &modulo;
        conectarModuloBench(modulo);
        // The bare side runs the very statement, with the ids in place of their markers.
        SqlBinds binds;
        const QString marcado = modulo.ListaContasReceber(ids, binds);
        // The digits are an index into ids, not an id: :Titulo41 becomes ids.at(41), which is 42.
        // The greedy match takes the whole number, so :Titulo41 is never read as :Titulo4 followed
        // by a 1.
        static const QRegularExpression marcador(QStringLiteral(":Titulo([0-9]+)\\b"));
        QString sql;
        // End of the last marker handled. Each turn copies the text from here to the next marker,
        // and what follows the last one is added after the loop.
        qsizetype de = 0;
        for (auto it = marcador.globalMatch(marcado); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            sql += QStringView(marcado).mid(de, m.capturedStart() - de);
            sql += QString::number(ids.at(m.captured(1).toInt()));
            de = m.capturedEnd();
        }
        sql += QStringView(marcado).mid(de);
        sqlBare = sql.toStdString();
        MYSQL* m = bareConnect("qbx");
        const BareResult bare = bareResult(m, sqlBare);
        mysql_close(m);
        // A second set, since the first was already filled when the bare statement was made.
        SqlBinds conferir;
        auto q = KyOpenQuery(modulo.Connection, modulo.ListaContasReceber(ids, conferir), conferir);
        // Both sides must return one row for each title, otherwise the times would compare
        // different work; nothing is timed after a mismatch.
        if (bare.rows != Titulos || q->RecordCount() != Titulos) {
            std::fprintf(stderr, "the title rows differ: %lld bare, %d through the list\n", bare.rows,
                         q->RecordCount());
            return 1;
        }
        // Both merges give the same text once their values are escaped alike.
        TValoresContrato escapados = valores;
        // Only the copy is escaped. MesclarModelo below and the benchmarks still need the raw
        // values, which would otherwise be escaped twice.
        for (auto& [nome, valor] : escapados.Colunas)
            valor = EscaparRtf(valor);
        QString plano = modelo;
        for (const auto& [nome, valor] : escapados.Colunas)
            plano.replace(QStringLiteral("<<<") + nome + QStringLiteral(">>>"), valor);
        for (int l = lcUF; l <= lcViagensEspeciais; ++l)
            plano.replace(QStringLiteral("<<<") + NomeListaContrato(TListaContrato(l)) + QStringLiteral(">>>"),
                          valores.Listas[l]);
        // An exact match shows that the merge escapes the column values itself and inserts the
        // lists unchanged.
        if (plano != MesclarModelo(modelo, valores)) {
            std::fprintf(stderr, "the merge differs from the plain replace pass\n");
            return 1;
        }

        // Each format takes the program's milliseconds first and its ratio to the bare side
        // second.
        const BenchPair pares[] = {
            {"BM_TitulosRepasse_Sistema", BM_TitulosRepasse_Sistema, "BM_TitulosRepasse_Bare", BM_TitulosRepasse_Bare,
             "Hand-over title rows   %.3f ms, %.3fx of the same statement over Connector/C for 1,000 titles (goal: "
             "within 1.2x)\n"},
            {"BM_Mescla_Sistema", BM_Mescla_Sistema, "BM_Mescla_Substituir", BM_Mescla_Substituir,
             "Contract text merge    %.3f ms, %.3fx of one plain replace pass of 40 values and 3 lists of 200 rows "
             "(goal: within 2x)\n"},
        };
        runPairs(pares);
        // The pointer is cleared while the module still exists, so it never dangles past the
        // block.
        dm = nullptr;
    }
    KyTestDb::shutdown();
    return 0;
}
