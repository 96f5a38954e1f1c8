// The continuous-form layouts and their file: a layout with fields and one without written as
// their golden files and read back (into the layout of the same description, whose id stays, or
// a new one), a damaged file and one lacking a column refused with nothing written, the clone, and
// the screen's commands.

#include "ArquivoFormulario.h"
#include "KyDBClient.h"
#include "KyGolden.h"
#include "uFormulario.h"

#include "estoque_apoio.h"

#include <QFile>
#include <QTemporaryDir>

namespace estoqueTeste {
namespace {

// BILHETE (80 columns, 12 lines, six per inch) with three fields, one of them not printed, linked
// to BPR 1 to 1000; VAZIO (40 by 6, eight per inch) without fields.
class Formularios : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        ASSERT_TRUE(pasta.isValid());
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Formulario (Id, Descricao, Largura, Altura, LPP) VALUES"
                           " (1, 'BILHETE', 80, 12, 'Seis'), (2, 'VAZIO', 40, 6, 'Oito')"),
            QStringLiteral("INSERT INTO FormularioCampo (Formulario_Id, Nome, Superior, Esquerda, Prefixo, Sufixo,"
                           " FonteNome, FonteTamanho, FonteNegrito, FonteItalico, FonteSublinhado, Imprimir,"
                           " FormatarValor) VALUES"
                           " (1, 'Tarifa', 4, 60, 'R$ ', NULL, NULL, 10, 0, 0, 1, 1, 1),"
                           " (1, 'NomePass', 3, 1, 'Passageiro: ', '.', 'Courier', 12, 1, 1, 0, 1, 0),"
                           " (1, 'CodLin', 4, 1, NULL, NULL, NULL, 17, 0, 0, 0, 0, 0)"),
            QStringLiteral("INSERT INTO ProdutoFormulario (Produto_Id, Formulario_Id, NumeroInicial, NumeroFinal)"
                           " VALUES (1, 1, 1, 1000)"),
        });
    }

    QString Arquivo(const char* nome) const { return pasta.filePath(QString::fromLatin1(nome)); }
    static QByteArray Ler(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString Campos(int formulario)
    {
        return Lista(QStringLiteral("SELECT CONCAT_WS('/', Nome, Superior, Esquerda, IFNULL(Prefixo, '-'),"
                                    " IFNULL(Sufixo, '-'), IFNULL(FonteNome, '-'), FonteTamanho, FonteNegrito,"
                                    " FonteItalico, FonteSublinhado, Imprimir, FormatarValor) FROM FormularioCampo"
                                    " WHERE Formulario_Id = :F ORDER BY Superior, Esquerda"),
                     {{"F", formulario}});
    }
    static QString Cabecalho(int formulario)
    {
        return Texto(QStringLiteral("SELECT CONCAT_WS('/', Descricao, Largura, Altura, LPP) FROM Formulario"
                                    " WHERE Id = :F"),
                     {{"F", formulario}});
    }

    QTemporaryDir pasta;
};

TEST_F(Formularios, ArquivoDeIdaEVolta)
{
    const QString campos = Campos(1);
    formularios::ExportarFormulario(C(), 1, Arquivo("bilhete.for"));
    formularios::ExportarFormulario(C(), 2, Arquivo("vazio.for"));
    ExpectGolden(Ler(Arquivo("bilhete.for")), QStringLiteral("stock/tests/golden/formulario_bilhete.for"));
    ExpectGolden(Ler(Arquivo("vazio.for")), QStringLiteral("stock/tests/golden/formulario_vazio.for"));

    // The same description: its size, spacing and every field replaced, its id and links kept.
    Exec(QStringLiteral("UPDATE Formulario SET Largura = 132, LPP = 'Oito' WHERE Id = 1"));
    Exec(QStringLiteral("UPDATE FormularioCampo SET FonteTamanho = 5 WHERE Nome = 'Tarifa'"));
    Exec(QStringLiteral(
        "INSERT INTO FormularioCampo (Formulario_Id, Nome, Superior, Esquerda) VALUES (1, 'Extra', 9, 9)"));
    EXPECT_EQ(formularios::ImportarFormulario(C(), Arquivo("bilhete.for")), 1);
    EXPECT_EQ(Cabecalho(1), QStringLiteral("BILHETE/80/12/Seis"));
    EXPECT_EQ(Campos(1), campos);
    EXPECT_EQ(campos, QStringLiteral("NomePass/3/1/Passageiro: /./Courier/12/1/1/0/1/0|"
                                     "CodLin/4/1/-/-/-/17/0/0/0/0/0|Tarifa/4/60/R$ /-/-/10/0/0/1/1/1"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoFormulario WHERE Formulario_Id = 1")), 1);

    // Another description: a new layout, without fields as its file.
    Exec(QStringLiteral("UPDATE Formulario SET Descricao = 'VAZIO ANTIGO' WHERE Id = 2"));
    const int novo = formularios::ImportarFormulario(C(), Arquivo("vazio.for"));
    EXPECT_NE(novo, 2);
    EXPECT_EQ(Cabecalho(novo), QStringLiteral("VAZIO/40/6/Oito"));
    EXPECT_EQ(Campos(novo), QString());

    // Read back, each writes the same bytes again.
    formularios::ExportarFormulario(C(), 1, Arquivo("de-novo.for"));
    EXPECT_EQ(Ler(Arquivo("de-novo.for")), Ler(Arquivo("bilhete.for")));
}

TEST_F(Formularios, ArquivoDanificadoNaoGravaNada)
{
    const QString antes = Texto(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM Formulario), '/',"
                                               " (SELECT COUNT(*) FROM FormularioCampo), '/',"
                                               " (SELECT GROUP_CONCAT(Largura) FROM Formulario))"));
    {
        QFile f(Arquivo("lixo.for"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KYCDS\x01 nada disso");
    }
    // The file's own table less its last column.
    TKyClientDataSet incompleta;
    formularios::CriarTabelaArquivo(incompleta);
    incompleta.Close();
    incompleta.FieldDefs().Clear();
    incompleta.FieldDefs().Add(QStringLiteral("Descricao"), ftString, 50);
    incompleta.FieldDefs().Add(QStringLiteral("Largura"), ftSmallint);
    incompleta.CreateDataSet();
    incompleta.Append();
    incompleta.FieldByName("Descricao").setAsString(QStringLiteral("BILHETE"));
    incompleta.FieldByName("Largura").setAsInteger(10);
    incompleta.Post();
    incompleta.SaveToFile(Arquivo("incompleta.for"));

    const auto erro = Erro([this] { formularios::ImportarFormulario(C(), Arquivo("lixo.for")); });
    ASSERT_TRUE(erro);
    EXPECT_TRUE(erro->startsWith(QStringLiteral("O arquivo lixo.for não é um arquivo de formulário: ")))
        << erro->toStdString();
    EXPECT_EQ(Erro([this] { formularios::ImportarFormulario(C(), Arquivo("incompleta.for")); }),
              QStringLiteral("O arquivo incompleta.for não é um arquivo de formulário: coluna Altura ausente ou de"
                             " outro tipo"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM Formulario), '/',"
                                   " (SELECT COUNT(*) FROM FormularioCampo), '/',"
                                   " (SELECT GROUP_CONCAT(Largura) FROM Formulario))")),
              antes);
}

// The clone through the screen: asked first, then the copy with the same size, spacing and
// fields is the current layout; export and import through the screen's file choice.
TEST_F(Formularios, ClonarExportarEImportarPelaTela)
{
    TFFormulario* f = ExibirFormulario();
    kyforms::Mensagens m(mrYes);
    EXPECT_EQ(Erro([f] { f->mniExportarClick(); }), QStringLiteral("Nenhum formulário foi encontrado."));
    f->Filtrar(f->dsMestre, QStringLiteral("Formulario.Id = 1"));
    f->mniClonarClick();
    ASSERT_EQ(m.textos, QStringList{QStringLiteral("Deseja clonar este registro?")});
    const int copia = f->dsMestre->FieldByName("Id").AsInteger();
    EXPECT_NE(copia, 1);
    EXPECT_EQ(Cabecalho(copia), QStringLiteral("Cópia de BILHETE/80/12/Seis"));
    EXPECT_EQ(Campos(copia), Campos(1));

    QString titulo;
    f->EscolherArquivo = [this, &titulo](const QString& t, bool) {
        titulo = t;
        return Arquivo("copia.for");
    };
    f->mniExportarClick();
    EXPECT_EQ(titulo, QStringLiteral("Exportar formulário"));
    Exec(QStringLiteral("DELETE FROM FormularioCampo WHERE Formulario_Id = :F"), {{"F", copia}});
    f->mniImportarClick();
    EXPECT_EQ(titulo, QStringLiteral("Importar formulário"));
    EXPECT_EQ(m.textos.last(), QStringLiteral("Importação realizada com sucesso."));
    EXPECT_EQ(f->dsMestre->FieldByName("Id").AsInteger(), copia);
    EXPECT_EQ(Campos(copia), Campos(1));

    // A layout deleted goes with its fields.
    f->dsMestre->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FormularioCampo WHERE Formulario_Id = :F"), {{"F", copia}}),
              0);
}

} // namespace
} // namespace estoqueTeste
