/*
 * Runs one form class over several code tables, each described by a row of settings. An opener
 * looks up its row by name, and ExibirCadTabela either finds the window already carrying that
 * row's title or creates one, copies the settings into it and calls Preparar. Preparar turns those
 * settings into a two-field description, the Id and one text, and opens the dataset. The settings
 * must therefore be in place before Preparar runs, so the constructor does not call it.
 */
#include "uCadTabela.h"

#include "KyFormUtils.h"

#include <QScopeGuard>

TFCadTabela::TFCadTabela(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadTabela"));
    resize(520, 420);
}

void TFCadTabela::setTitulo(const QString& Titulo)
{
    // The caption doubles as the key by which ExibirCadTabela finds an open window, so changing it
    // later would make the next opener create a second one.
    setWindowTitle(Titulo);
    pagMestre->setTitle(Titulo);
}

void TFCadTabela::setSubTitulo(const QString& SubTitulo)
{
    pagMestre->setSubtitle(SubTitulo);
}

void TFCadTabela::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    // The settings live as long as the form; the description copies them.
    const QByteArray tabela = FTabela.toUtf8();
    // The description is given plain char pointers, so these arrays hold the UTF-8 text until
    // Describe returns.
    const QByteArray campo = FCampoNome.toUtf8();
    const QByteArray rotulo = FCaptionNome.toUtf8();
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->Metadata().Describe({.TableName = tabela.constData(), .Order = "Id"},
                                  {
                                      {.FieldName = "Id",
                                       .DataType = ftInteger,
                                       .DisplayLabel = "Código",
                                       .DisplayWidth = 7,
                                       .Flags = ffKey | ffReadOnly},
                                      {.FieldName = campo.constData(),
                                       .DataType = ftString,
                                       .DisplayLabel = rotulo.constData(),
                                       .DisplayWidth = FLarguraNome,
                                       .Flags = ffInsert | ffModify | ffRequired | ffHistory},
                                  });
    dsMestre->Open();
}

// The list is built on the first call and lives until the program ends, so references to its rows
// stay valid. Rows are filled by position: the last two numbers are the text column's width and
// the help context, so the delay reasons get 75 and 0, and the areas 0 and 26.
const std::vector<TTabelaCodigo>& TabelasCodigo()
{
    // clang-format off
    static const std::vector<TTabelaCodigo> tabelas = {
        {"ExibirCadTabelaArea", "Área", "Cadastro e manutenção de área.", "Area", "Descricao", "Descrição", 0, 26},
        {"ExibirCadTabelaCarroTransitoMotivo", "Motivos de atraso para carro em trânsito",
         "Cadastro e manutenção dos motivos de atraso para carro em trânsito.", "CarroTransitoMotivo", "Descricao",
         "Descrição", 75, 0},
        {"ExibirCadTabelaDepartamento", "Departamentos", "Cadastro e manutenção de departamentos.", "Departamento",
         "Descricao", "Descrição", 0, 26},
        {"ExibirCadTabelaFuncao", "Cargos/funções", "Cadastro e manutenção de cargos/funções.", "Funcao", "Descricao",
         "Descrição", 0, 6},
        {"ExibirCadTabelaProfissao", "Profissões", "Cadastro e manutenção de profissões.", "Profissao", "Nome", "Nome",
         0, 7},
        {"ExibirCadTabelaRamoAtividade", "Ramos de atividade", "Cadastro e manutenção de ramos de atividade.",
         "RamoAtividade", "Descricao", "Descrição", 0, 8},
        {"ExibirCadTabelaRegiao", "Regiões", "Cadastro e manutenção de regiões.", "Regiao", "Nome", "Nome", 0, 0},
        {"ExibirCadTabelaTipoPiso", "Tipos de pisos", "Cadastro e manutenção dos tipos de pisos.", "TipoPiso",
         "Descricao", "Descrição", 0, 20},
    };
    // clang-format on
    return tabelas;
}

TFCadTabela* ExibirCadTabela(const TTabelaCodigo& Tabela)
{
    const QString titulo = QString::fromUtf8(Tabela.Titulo);
    TFCadTabela* form = FindFormCaption<TFCadTabela>(titulo);
    if (!form) {
        form = CreateForm<TFCadTabela>(nullptr);
        // The form is created without an owner to delete it, so the guard does so if a step up to
        // Preparar throws; once dismissed, it leaves the form alive.
        auto liberar = qScopeGuard([form] { delete form; });
        form->setTitulo(titulo);
        form->setSubTitulo(QString::fromUtf8(Tabela.SubTitulo));
        form->FTabela = QString::fromUtf8(Tabela.Tabela);
        form->FCampoNome = QString::fromUtf8(Tabela.Campo);
        form->FCaptionNome = QString::fromUtf8(Tabela.Rotulo);
        form->FLarguraNome = Tabela.Largura;
        form->setHelpContext(Tabela.ContextoAjuda);
        form->Preparar();
        liberar.dismiss();
    }
    BringFormToFront(form);
    return form;
}

namespace {

// Compares whole names, case included, so the text passed must equal a row's Abridor exactly;
// otherwise the result is null and no window opens. For example, ExibirCadTabelaRegiao matches the
// seventh row, which edits the field Nome of the table Regiao.
TFCadTabela* exibirPorAbridor(const char* abridor)
{
    for (const TTabelaCodigo& t : TabelasCodigo())
        if (qstrcmp(t.Abridor, abridor) == 0)
            return ExibirCadTabela(t);
    return nullptr;
}

} // namespace

TFCadTabela* ExibirCadTabelaArea()
{
    return exibirPorAbridor("ExibirCadTabelaArea");
}

TFCadTabela* ExibirCadTabelaCarroTransitoMotivo()
{
    return exibirPorAbridor("ExibirCadTabelaCarroTransitoMotivo");
}

TFCadTabela* ExibirCadTabelaDepartamento()
{
    return exibirPorAbridor("ExibirCadTabelaDepartamento");
}

TFCadTabela* ExibirCadTabelaFuncao()
{
    return exibirPorAbridor("ExibirCadTabelaFuncao");
}

TFCadTabela* ExibirCadTabelaProfissao()
{
    return exibirPorAbridor("ExibirCadTabelaProfissao");
}

TFCadTabela* ExibirCadTabelaRamoAtividade()
{
    return exibirPorAbridor("ExibirCadTabelaRamoAtividade");
}

TFCadTabela* ExibirCadTabelaRegiao()
{
    return exibirPorAbridor("ExibirCadTabelaRegiao");
}

TFCadTabela* ExibirCadTabelaTipoPiso()
{
    return exibirPorAbridor("ExibirCadTabelaTipoPiso");
}
