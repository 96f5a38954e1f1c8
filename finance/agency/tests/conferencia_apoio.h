#pragma once

// What the document check's tests share on top of the statement's: an employee with a user
// account as the tickets' operator, two ticket types, and one day (the 10th) of every kind of
// document of agency 0002 and company 00001: a voucher, a cancellation, credit requests issued and
// written off, a substitution, a ticket whose operator has no user, and a confirmed occurrence
// whose id is the voucher's.

#include "ConferenciaDocumento.h"
#include "KyDBClient.h"

#include "demonstrativo_apoio.h"

namespace agencia {

class ConferenciaTeste : public DemonstrativoTeste {
protected:
    void SetUp() override
    {
        DemonstrativoTeste::SetUp();
        for (const char* sql : {
                 "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (20, 'Fisica', 'JOSÉ', 'JOSÉ')",
                 "INSERT INTO PessoaFuncionario (Pessoa_Id, CodigoZVD) VALUES (20, '77')",
                 "INSERT INTO Usuarios (IdUser, Nome, Login, Pessoa_Id_Funcionario) VALUES (5, 'JOSÉ AGENTE', 'JA', "
                 "20)",
                 "INSERT INTO OcorrenciaTipo (Id, Descricao, Tipo) VALUES (1, 'SOBRA', 'Entrada')",
                 "INSERT INTO TipoBilhete (Id, Codigo, Descricao) VALUES (2, '02', 'IDOSO')",
             })
            Exec(QString::fromUtf8(sql));
        Venda(1, "2026-03-10");
        voucher = Bilhete("101", "N");
        Bilhete("102", "C");
        const int emitido = Bilhete("103", "D");
        const int baixado = Bilhete("104", "D");
        const int substituido = Bilhete("105", "D");
        Bilhete("106", "N", nullptr); // its operator has no user: never gathered
        for (const auto& [id, passagem] : {std::pair{1, emitido}, std::pair{2, baixado}}) {
            Exec(QStringLiteral("INSERT INTO DevolucaoPassagem (Id, Numero, DataRegistro, DataOperacao, Situacao,"
                                " Confirmada) VALUES (:I, :I, '2026-03-10', '2026-03-10', 'SCD', 1)"),
                 {{"I", id}});
            Exec(QStringLiteral("INSERT INTO DevolucaoPassagemItem (Id, DevolucaoPassagem_Id, MVDQA50_Id) VALUES"
                                " (:I, :I, :P)"),
                 {{"I", id}, {"P", passagem}});
        }
        Exec(QStringLiteral("INSERT INTO DevolucaoPassagemBaixaSCD (DevolucaoPassagemItem_Id, DataBaixa) VALUES"
                            " (2, '2026-03-11')"));
        Exec(QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
                            " VALUES (:P, :P, 3)"),
             {{"P", substituido}});
        // An occurrence whose id is the voucher's.
        Exec(QStringLiteral("INSERT INTO OcorrenciaMovimento (Id, DataMovimento, Usuario_Id, Confirmado, Empresa_Id,"
                            " Seccionamento_Id, Pessoa_Id, OcorrenciaTipo_Id, Valor, Observacao) VALUES"
                            " (:I, '2026-03-10', 1, 1, 10, 2, 20, 1, 7.5, 'SOBRA DE CAIXA')"),
             {{"I", voucher}});
    }
    // A ticket of the sale on the 10th, sold by operator 77 unless told.
    static int Bilhete(const char* numero, const char* situacao, const char* operador = "77")
    {
        const int id = Voucher(numero, "10", 1, "2026-03-10", "10:00:00", "0002", situacao);
        Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Operador = :O WHERE Id = :I"),
             {{"O", operador ? Variant(QString::fromLatin1(operador)) : Variant::null()}, {"I", id}});
        return id;
    }
    static conferencia::TParametrosConferencia Parametros()
    {
        conferencia::TParametrosConferencia p;
        p.DataInicial = QDate(2026, 3, 1);
        p.DataFinal = QDate(2026, 3, 31);
        return p;
    }
    static QString Contagens()
    {
        return Texto(
            QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM ConferenciaDocumento), ' ',"
                           " (SELECT COUNT(*) FROM ConferenciaDocumentoItem), ' ',"
                           " (SELECT COUNT(*) FROM ConferenciaDocumentoItemSituacao WHERE Situacao = 'Pendente'))"));
    }
    static QString Itens()
    {
        return Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Referencia_Descricao, ':', Ocorrencia) ORDER BY Id"
                                    " SEPARATOR ' ') FROM ConferenciaDocumentoItem"));
    }
    static QString Gerar(SqlConnection& escrita, TKyClientDataSet& resumo,
                         const conferencia::TParametrosConferencia& p = Parametros())
    {
        resumo.EmptyDataSet();
        conferencia::GerarResumo(Leitura(), escrita, 1, p, resumo);
        resumo.First();
        return resumo.FieldByName("Agencia_Codigo").AsString() + QLatin1Char(' ')
               + resumo.FieldByName(conferencia::CampoSituacao(10)).AsString() + QLatin1Char(' ')
               + resumo.FieldByName(conferencia::CampoData(10)).AsDateTime().toQDate().toString(Qt::ISODate);
    }
    int voucher = 0;
};

} // namespace agencia
