#pragma once

// What the stock tests share: the data module on the test server with user 1 in the session at
// the head office (an administrative section, the inventory ledger's), in no sector restriction,
// and the few rows every stock case starts from: the company 00001, a supplier, two agents, the
// head office and an agency, three packages (a block of 50, a box of 1000 that may be opened, a
// single form), model 13 with series 1 and B, and the ticket form BPR (13/1, numbers 1 to
// 999,999) in blocks of 50.

#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "uParametro.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace estoqueTeste {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using kyforms::Texto;

inline constexpr int kEmpresa = 10;
inline constexpr int kFornecedor = 20;
inline constexpr int kAgente = 31;
inline constexpr int kOutroAgente = 32;
inline constexpr int kMatriz = 1;
inline constexpr int kAgencia = 2;
inline constexpr int kBloco = 1;
inline constexpr int kCaixa = 2;
inline constexpr int kUnidade = 3;
inline constexpr int kBPR = 1;

class EstoqueTeste : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        KyTestDb::instance().reset();
        kyforms::DmDeTeste();
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        s.SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("ZZ OPERADOR"));
        s.SetAsString(QStringLiteral("Seccionamento_Id"), QString::number(kMatriz));
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("MATRIZ"));
        kyforms::Direito("actNaoRestringirSetor", true);
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (1, 'ZZ OPERADOR', 'ZZ')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFornecedor, eEmpresa) VALUES"
                           " (10, 'Juridica', 'VIAÇÃO TESTE LTDA', 'Viação Teste', 0, 1),"
                           " (20, 'Juridica', 'GRÁFICA TESTE LTDA', 'Gráfica', 1, 0),"
                           " (31, 'Fisica', 'AGENTE UM', 'UM', 0, 0), (32, 'Fisica', 'AGENTE DOIS', 'DOIS', 0, 0)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (10, '00001')"),
            QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (31, '000031', 'Z31'),"
                           " (32, '000032', 'Z32')"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Administrativo) VALUES"
                           " (1, '0001', 'MATRIZ', 'Agência', 1), (2, '0002', 'AGÊNCIA CENTRO', 'Agência', 0),"
                           " (3, '0003', 'PARADA', 'Secção', 0)"),
            QStringLiteral("INSERT INTO Embalagem (Id, Descricao, Quantidade, Divisivel) VALUES"
                           " (1, 'BLOCO', 50, 0), (2, 'CAIXA', 1000, 1), (3, 'UNIDADE', 1, 0)"),
            QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo, Descricao) VALUES (1, '13', 'BILHETE')"),
            QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo, Descricao) VALUES (1, '1', 'ÚNICA'), (2, 'B', 'B')"),
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id) VALUES"
                           " (1, 'BPR', 'BILHETE RODOVIÁRIO', 'Impresso', 10, 1)"),
            QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo,"
                           " SubTipo, NumeroInicial, NumeroFinal) VALUES (1, 1, 1, 'Passagem', 'Normal', 1, 999999)"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('SeccGeraInventarioEstoque', '0001')"),
        });
    }

    void TearDown() override { kyforms::LiberarForms(); }

    static SqlConnection& C() { return kyforms::DmDeTeste().Connection; }
    static void Exec(const QString& sql, const SqlBinds& binds = {}) { KyExecSQL(C(), sql, binds); }

    // A pending entry at the section with its items (product, first and last number, unit value);
    // its id.
    struct Item {
        int Produto_Id;
        long long Inicial, Final;
        const char* Valor = "0";
    };
    static int Entrada(const std::vector<Item>& Itens, int Secao = kMatriz, const char* Numero = "NF-1")
    {
        Exec(QStringLiteral("INSERT INTO EntradaEstoque (Numero, Seccionamento_Id, Pessoa_Id_Fornecedor, DataEntrada,"
                            " HoraEntrada, Confirmada) VALUES (:N, :S, 20, '2030-01-10', '08:00:00', 0)"),
             {{"N", QString::fromLatin1(Numero)}, {"S", Secao}});
        const int id = kyforms::UltimoId();
        for (const Item& i : Itens)
            Exec(QStringLiteral("INSERT INTO EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial,"
                                " NumeroFinal, ValorUnitario) VALUES (:E, :P, :I, :F, :V)"),
                 {{"E", id},
                  {"P", i.Produto_Id},
                  {"I", Variant(i.Inicial)},
                  {"F", Variant(i.Final)},
                  {"V", QString::fromLatin1(i.Valor)}});
        return id;
    }

    // Numbers of a product in stock at a section, written straight.
    static void Numeros(int Produto_Id, long long Inicial, long long Final, int Secao = kAgencia,
                        const QString& Demais = {})
    {
        Exec(QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id)"
                            " SELECT :P, seq, :S FROM seq_%1_to_%2")
                 .arg(Inicial)
                 .arg(Final),
             {{"P", Produto_Id}, {"S", Secao}});
        if (!Demais.isEmpty())
            Exec(QStringLiteral("UPDATE ProdutoIndividual SET ") + Demais
                     + QStringLiteral(" WHERE Produto_Id = :P AND Numero BETWEEN :I AND :F"),
                 {{"P", Produto_Id}, {"I", Variant(Inicial)}, {"F", Variant(Final)}});
    }
};

// Answers the next modal window of class T (failing when another one comes).
template <class T> void QuandoAberto(std::function<void(T*)> Acao)
{
    whenModal([Acao](QWidget* w) {
        T* d = qobject_cast<T*>(w);
        if (!d) {
            ADD_FAILURE() << "another window came: " << w->metaObject()->className();
            if (auto* q = qobject_cast<QDialog*>(w))
                closeIfOpen(*q);
            return;
        }
        Acao(d);
        kyforms::Processar();
        if (auto* q = qobject_cast<QDialog*>(w))
            closeIfOpen(*q);
    });
}

// The rows of a dataset, its named fields joined by "/" and the rows by "|".
inline QString Linhas(DataSet& ds, std::initializer_list<const char*> Campos)
{
    QStringList r;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList c;
        for (const char* f : Campos)
            c << ds.FieldByName(QLatin1String(f)).AsString();
        r << c.join(QLatin1Char('/'));
    }
    ds.First();
    return r.join(QLatin1Char('|'));
}

} // namespace estoqueTeste
