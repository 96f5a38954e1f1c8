#pragma once

// The code tables of one text each (areas, regions, functions, departments, professions, lines of
// business, floor types, delay reasons of vehicles in transit): one grid editor over a table given
// by its opener, all rows loaded. One window per table: each opener brings its own to the front,
// found by its title, and several tables can be open at once.

#include "uBaseAssDBGrid.h"

#include <vector>

class TFCadTabela : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadTabela(QWidget* AOwner = nullptr);

    // Describes the table of the settings below and opens it; the opener runs it once they are set.
    void Preparar() override;

    // The form's caption and the grid page's title.
    void setTitulo(const QString& Titulo);
    // The grid page's subtitle.
    void setSubTitulo(const QString& SubTitulo);

    QString FTabela;
    QString FCampoNome;
    QString FCaptionNome;
    // In characters; 0 leaves the column its default width.
    int FLarguraNome = 0;
};

// One code table of the editor, as its opener fills the form.
struct TTabelaCodigo {
    const char* Abridor;
    const char* Titulo;
    const char* SubTitulo;
    const char* Tabela;
    const char* Campo;
    const char* Rotulo;
    int Largura;
    int ContextoAjuda;
};

// The eight tables, in the order of their openers' names.
const std::vector<TTabelaCodigo>& TabelasCodigo();

// The open editor whose caption is the table's title, or a new one prepared for the table; shown,
// restored when minimised and brought to the front.
TFCadTabela* ExibirCadTabela(const TTabelaCodigo& Tabela);

TFCadTabela* ExibirCadTabelaArea();
TFCadTabela* ExibirCadTabelaCarroTransitoMotivo();
TFCadTabela* ExibirCadTabelaDepartamento();
TFCadTabela* ExibirCadTabelaFuncao();
TFCadTabela* ExibirCadTabelaProfissao();
TFCadTabela* ExibirCadTabelaRamoAtividade();
TFCadTabela* ExibirCadTabelaRegiao();
TFCadTabela* ExibirCadTabelaTipoPiso();
